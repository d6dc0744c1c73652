#pragma once

#include "Platform/Preferences.h"

#include <mutex>

// Preferences held in memory only: what a program runs on when it installed no store, and the base of the tests'
// double.
class MemoryPreferences : public Preferences {
public:
    MemoryPreferences() = default;
    explicit MemoryPreferences(PreferenceValue::Dictionary values) : values_(std::move(values)) {}

    [[nodiscard]] std::optional<PreferenceValue> value(std::string_view key) const override;
    void set(std::string_view key, PreferenceValue value) override;
    void remove(std::string_view key) override;
    [[nodiscard]] PreferenceValue::Dictionary dictionaryRepresentation() const override;
    bool synchronize() override { return true; }

private:
    mutable std::mutex mutex_;
    PreferenceValue::Dictionary values_;
};
