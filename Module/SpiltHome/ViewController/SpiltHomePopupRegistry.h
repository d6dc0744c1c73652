#pragma once

#include <any>
#include <optional>
#include <vector>

// The popups a home page has open, each marked with the page's own integer tag, so the page can find them again
// and forget them before it goes away. The registry closes nothing itself.
class SpiltHomePopupRegistry final {
public:
    enum class Kind { menu, alert, viewController, other };
    struct Entry {
        Kind kind = Kind::other;
        // No tag never matches a tag.
        std::optional<long> tag;
        std::any object;
    };

    void append(Entry entry) { entries_.push_back(std::move(entry)); }
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

    // The first menu or alert with the tag; view controllers are never returned.
    [[nodiscard]] const Entry* popup(long tag) const;
    // Forgets every menu, alert or view controller with the tag, keeping the order of the rest.
    void dismissPopup(long tag);
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};
