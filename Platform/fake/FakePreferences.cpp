#include "Platform/fake/FakePreferences.h"

void FakePreferences::set(std::string_view key, PreferenceValue value) {
    MemoryPreferences::set(key, std::move(value));
    ++changes_;
}

void FakePreferences::remove(std::string_view key) {
    MemoryPreferences::remove(key);
    ++changes_;
}
