#pragma once

#include "Platform/PreferenceValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's store of user defaults: typed values under text keys, kept across launches. Safe to use from any
// thread; a write is visible to the next read at once, while reaching the disk may come a little later.
class Preferences {
public:
    virtual ~Preferences() = default;

    [[nodiscard]] virtual std::optional<PreferenceValue> value(std::string_view key) const = 0;
    virtual void set(std::string_view key, PreferenceValue value) = 0;
    virtual void remove(std::string_view key) = 0;
    [[nodiscard]] virtual PreferenceValue::Dictionary dictionaryRepresentation() const = 0;
    // Writes what is pending now. False when the store could not be written (the failure is logged).
    virtual bool synchronize() = 0;

    // Typed reads: nothing when the key is absent or holds another kind of value.
    [[nodiscard]] std::optional<std::string> string(std::string_view key) const;
    [[nodiscard]] std::optional<bool> boolean(std::string_view key) const;
    [[nodiscard]] std::optional<std::int64_t> integer(std::string_view key) const;
    [[nodiscard]] std::optional<double> real(std::string_view key) const;
    [[nodiscard]] std::optional<PreferenceValue::Data> data(std::string_view key) const;
    // Nothing unless the value is an array whose every element is text.
    [[nodiscard]] std::optional<std::vector<std::string>> stringArray(std::string_view key) const;

    // The store of the running program: the file store of its bundle identifier under the config folder, unless
    // another store was installed.
    [[nodiscard]] static std::shared_ptr<Preferences> standard();
    // Tests install an in-memory store here; null goes back to the file store on next use.
    static void setStandard(std::shared_ptr<Preferences> preferences);
};
