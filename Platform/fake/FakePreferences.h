#pragma once

#include "Platform/MemoryPreferences.h"

#include <atomic>

// Preferences held in memory only, for tests; they count the writes.
class FakePreferences final : public MemoryPreferences {
public:
    FakePreferences() = default;
    explicit FakePreferences(PreferenceValue::Dictionary values) : MemoryPreferences(std::move(values)) {}

    void set(std::string_view key, PreferenceValue value) override;
    void remove(std::string_view key) override;

    // How many times a value was set or removed.
    [[nodiscard]] int changeCount() const { return changes_.load(); }

private:
    std::atomic<int> changes_ = 0;
};
