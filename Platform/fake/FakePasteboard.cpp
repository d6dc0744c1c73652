#include "Platform/fake/FakePasteboard.h"

int64_t FakePasteboard::changeCount() const {
    std::lock_guard lock(mutex_);
    return changeCount_;
}

Pasteboard::ItemTypes FakePasteboard::itemTypes() const {
    std::lock_guard lock(mutex_);
    if (items_.empty())
        return nullptr;
    auto types = std::make_shared<std::vector<std::vector<std::string>>>();
    for (const auto& item : items_) {
        auto& list = types->emplace_back();
        for (const auto& [type, bytes] : item.representations)
            list.push_back(type);
    }
    return types;
}

std::optional<std::string> FakePasteboard::data(std::string_view type) const {
    std::lock_guard lock(mutex_);
    ++reads_;
    for (const auto& item : items_) {
        for (const auto& [itemType, bytes] : item.representations) {
            if (itemType == type)
                return bytes;
        }
    }
    return std::nullopt;
}

Pasteboard::Reading FakePasteboard::dataReading(std::string_view type) const {
    bool tooLarge = false;
    {
        std::lock_guard lock(mutex_);
        tooLarge = tooLargeTypes_.count(std::string(type)) > 0;
    }
    return [bytes = tooLarge ? std::nullopt : data(type), tooLarge, hold = hold_] {
        std::unique_lock lock(hold->mutex);
        ++hold->waiting;
        hold->released.wait(lock, [&] { return !hold->held; });
        --hold->waiting;
        return Read{bytes, tooLarge};
    };
}

void FakePasteboard::setTooLarge(std::string_view type) {
    std::lock_guard lock(mutex_);
    tooLargeTypes_.insert(std::string(type));
}

void FakePasteboard::holdReadings(bool held) {
    {
        std::lock_guard lock(hold_->mutex);
        hold_->held = held;
    }
    hold_->released.notify_all();
}

size_t FakePasteboard::heldReadings() const {
    std::lock_guard lock(hold_->mutex);
    return hold_->waiting;
}

std::optional<std::string> FakePasteboard::itemData(size_t item, std::string_view type) const {
    std::lock_guard lock(mutex_);
    ++reads_;
    if (item >= items_.size())
        return std::nullopt;
    for (const auto& [itemType, bytes] : items_[item].representations) {
        if (itemType == type)
            return bytes;
    }
    return std::nullopt;
}

Pasteboard::FileUrls FakePasteboard::fileUrls() const {
    std::lock_guard lock(mutex_);
    ++reads_;
    auto urls = std::make_shared<std::vector<std::string>>();
    for (const auto& item : items_) {
        for (const auto& [type, bytes] : item.representations) {
            if (type == PasteboardType::fileUrl) {
                urls->push_back(bytes);
                break;
            }
        }
    }
    return urls;
}

void FakePasteboard::clearContents() {
    std::lock_guard lock(mutex_);
    items_.clear();
    ++changeCount_;
}

void FakePasteboard::writeItems(const std::vector<PasteboardItem>& items) {
    std::lock_guard lock(mutex_);
    items_ = items;
    ++changeCount_;
}

std::vector<PasteboardItem> FakePasteboard::items() const {
    std::lock_guard lock(mutex_);
    return items_;
}

size_t FakePasteboard::reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}
