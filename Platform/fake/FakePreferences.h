#pragma once

#include "Platform/Preferences.h"

#include <mutex>

// Preferences held in memory only, for tests.
class FakePreferences final : public Preferences {
public:
    FakePreferences() = default;
    explicit FakePreferences(PreferenceValue::Dictionary values) : values_(std::move(values)) {}

    [[nodiscard]] std::optional<PreferenceValue> value(std::string_view key) const override;
    void set(std::string_view key, PreferenceValue value) override;
    void remove(std::string_view key) override;
    [[nodiscard]] PreferenceValue::Dictionary dictionaryRepresentation() const override;
    bool synchronize() override { return true; }

    // How many times a value was set or removed.
    [[nodiscard]] int changeCount() const;

private:
    mutable std::mutex mutex_;
    PreferenceValue::Dictionary values_;
    int changes_ = 0;
};
