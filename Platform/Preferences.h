#pragma once

#include "Platform/PreferenceValue.h"

#include <cstdint>
#include <functional>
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

    using Factory = std::function<std::shared_ptr<Preferences>()>;

    // The store of the running program: the installed one, else the one the program's factory makes on first use.
    // A program that named no store runs on an in-memory one and is told so on the diagnostic log.
    [[nodiscard]] static std::shared_ptr<Preferences> standard();
    // Tests install an in-memory store here; null goes back to the factory's store on next use.
    static void setStandard(std::shared_ptr<Preferences> preferences);
    // The program names its back-end (the file store) once at start.
    static void setStandardFactory(Factory factory);
};
