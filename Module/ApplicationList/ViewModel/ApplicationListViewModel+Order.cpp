#include "Extension/String+Helpers.h"
#include "Module/ApplicationList/ViewModel/ApplicationListViewModel.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unicode/locid.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

// Any script to Latin, then the accents dropped; building it parses rule tables, so the program makes it once.
class LetterTransliterator final {
public:
    static LetterTransliterator& shared() {
        static LetterTransliterator instance;
        return instance;
    }

    [[nodiscard]] std::string latin(std::string_view text) {
        icu::UnicodeString value =
            icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
        {
            // A transliterator keeps scratch state while it runs.
            std::lock_guard lock(mutex_);
            if (transliterator_)
                transliterator_->transliterate(value);
        }
        std::string out;
        value.toUTF8String(out);
        return out;
    }

private:
    LetterTransliterator() {
        UErrorCode status = U_ZERO_ERROR;
        transliterator_.reset(icu::Transliterator::createInstance("Any-Latin; NFD; [:Nonspacing Mark:] Remove; NFC",
                                                                  UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            transliterator_.reset();
    }

    std::mutex mutex_;
    std::unique_ptr<icu::Transliterator> transliterator_;
};

std::string lowercased(const std::string& text) {
    icu::UnicodeString value =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    value.toLower(icu::Locale::getRoot());
    std::string out;
    value.toUTF8String(out);
    return out;
}

// What the letter order compares; nothing for an item without a letter.
std::optional<std::string> letterKey(const ApplicationItemModel& item) {
    if (!item.letter || item.letter->empty())
        return std::nullopt;
    return lowercased(*item.letter);
}

} // namespace

std::string ApplicationListViewModel::makeLetter(std::string_view name) {
    std::string letter = LetterTransliterator::shared().latin(name);
    if (includesChinese(name))
        std::erase(letter, ' ');
    return letter;
}

void ApplicationListViewModel::sortApplications(Applications& list, ApplicationListOrderType type) {
    // Keyed items first, keyless ones after them in their previous order: the plain comparison leaves keyless pairs
    // unordered, which no sort can honour once the two kinds are mixed.
    if (type == ApplicationListOrderType::lastOpenTime) {
        auto keyless = std::stable_partition(list.begin(), list.end(),
                                             [](const Application& a) { return a->lastLaunchedAt.has_value(); });
        std::stable_sort(list.begin(), keyless, [](const Application& a, const Application& b) {
            return *a->lastLaunchedAt > *b->lastLaunchedAt;
        });
        return;
    }
    // Lower-cased once per item, not once per comparison. Byte order of UTF-8 is the order of scalar values.
    std::vector<std::pair<std::string, Application>> keyed;
    Applications keyless;
    keyed.reserve(list.size());
    for (auto& item : list) {
        if (auto key = letterKey(*item))
            keyed.emplace_back(std::move(*key), std::move(item));
        else
            keyless.push_back(std::move(item));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    list.clear();
    for (auto& [key, item] : keyed)
        list.push_back(std::move(item));
    for (auto& item : keyless)
        list.push_back(std::move(item));
}

void ApplicationListViewModel::updateApplicationList(Applications list) {
    for (const auto& item : list)
        if (item->name)
            item->letter = makeLetter(*item->name);
    Applications pinned;
    Applications others;
    for (auto& item : list)
        (item->pinedAt ? pinned : others).push_back(std::move(item));
    sortApplications(pinned, listDataOrderType);
    sortApplications(others, listDataOrderType);
    pinned.insert(pinned.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    currentDeviceApplication = std::move(pinned);
}

ApplicationListViewModel::Applications ApplicationListViewModel::filterApplications(const std::string& input) {
    if (!currentDeviceApplication)
        return {};
    const std::string lowered = lowercased(input);
    Applications found;
    for (const auto& item : *currentDeviceApplication) {
        const bool byName = item->name && item->name->find(input) != std::string::npos;
        const bool byLetter = item->letter && lowercased(*item->letter).find(lowered) != std::string::npos;
        if (byName || byLetter)
            found.push_back(item);
    }
    lastFilterList = found;
    return found;
}
