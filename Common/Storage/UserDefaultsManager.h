#pragma once

#include "Common/Storage/StorageLevel.h"
#include "Platform/PreferenceValue.h"

#include <optional>
#include <string_view>

// Reads and writes the stored objects of settings in the program's preferences. A global value lives under its
// key; a per-user value is an entry of the dictionary stored under the signed-in user's id, and without a
// signed-in user it can be neither read nor written.
class UserDefaultsManager final {
public:
    UserDefaultsManager() = delete;

    // Each takes the settings lock for the whole operation, so a per-user write never loses another's entry.
    [[nodiscard]] static std::optional<PreferenceValue> value(std::string_view key, StorageLevel level);
    static void set(PreferenceValue value, std::string_view key, StorageLevel level);
    static void removeValue(std::string_view key, StorageLevel level);

    // The same for code that already holds the settings lock exclusively.
    [[nodiscard]] static std::optional<PreferenceValue> valueWhileLocked(std::string_view key, StorageLevel level);
    static void setWhileLocked(PreferenceValue value, std::string_view key, StorageLevel level);
    static void removeValueWhileLocked(std::string_view key, StorageLevel level);
};
