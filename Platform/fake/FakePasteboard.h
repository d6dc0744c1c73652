#pragma once

#include "Platform/Pasteboard.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

// An in-memory pasteboard for tests. `reads` counts data() calls, so a test can see that a poll reads nothing.
class FakePasteboard final : public Pasteboard {
public:
    [[nodiscard]] int64_t changeCount() const override;
    [[nodiscard]] ItemTypes itemTypes() const override;
    [[nodiscard]] std::optional<std::string> data(std::string_view type) const override;
    [[nodiscard]] Reading dataReading(std::string_view type) const override;
    [[nodiscard]] std::optional<std::string> itemData(size_t item, std::string_view type) const override;
    [[nodiscard]] FileUrls fileUrls() const override;
    void clearContents() override;
    void writeItems(const std::vector<PasteboardItem>& items) override;

    // What another program copied: one change, like any other.
    void copy(std::vector<PasteboardItem> items) { writeItems(items); }
    [[nodiscard]] std::vector<PasteboardItem> items() const;
    [[nodiscard]] size_t reads() const;
    // While held, the work of dataReading() waits: a conversion that takes its time.
    void holdReadings(bool held);
    // Readings waiting in the hold now.
    [[nodiscard]] size_t heldReadings() const;
    // Readings of the type give a picture too large to read, as a huge one copied elsewhere does.
    void setTooLarge(std::string_view type);

private:
    mutable std::mutex mutex_;
    std::vector<PasteboardItem> items_;
    int64_t changeCount_ = 0;
    mutable size_t reads_ = 0;
    std::set<std::string> tooLargeTypes_;
    struct Hold {
        std::mutex mutex;
        std::condition_variable released;
        bool held = false;
        size_t waiting = 0;
    };
    std::shared_ptr<Hold> hold_ = std::make_shared<Hold>();
};
