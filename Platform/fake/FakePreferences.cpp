#include "Platform/fake/FakePreferences.h"

std::optional<PreferenceValue> FakePreferences::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

void FakePreferences::set(std::string_view key, PreferenceValue value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
    ++changes_;
}

void FakePreferences::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto found = values_.find(key); found != values_.end())
        values_.erase(found);
    ++changes_;
}

PreferenceValue::Dictionary FakePreferences::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    return values_;
}

int FakePreferences::changeCount() const {
    std::lock_guard lock(mutex_);
    return changes_;
}
