#include "Platform/MemoryPreferences.h"

std::optional<PreferenceValue> MemoryPreferences::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

void MemoryPreferences::set(std::string_view key, PreferenceValue value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
}

void MemoryPreferences::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto found = values_.find(key); found != values_.end())
        values_.erase(found);
}

PreferenceValue::Dictionary MemoryPreferences::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    return values_;
}
