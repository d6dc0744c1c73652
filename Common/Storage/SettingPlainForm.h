/*
 * Converts between C++ values and preference values by picking one branch per type at compile
 * time. make builds the plain form and take reads it back, both recursing through optionals,
 * vectors and text-keyed maps. Conversion is all or nothing: one element that does not fit makes
 * the whole container fail. UserDefault calls make when JSON encoding fails, and take when the
 * stored object is not JSON data.
 */
#pragma once

#include "Platform/PreferenceValue.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// A setting's value as a plain preferences value (number, text, array, dictionary). Settings are stored as JSON
// text; the plain form is what a value JSON cannot hold (a number that is not finite) is stored as instead, and it
// is read back as well. Records have no plain form.
namespace SettingPlainForm {

namespace detail {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
// Only maps keyed by std::string match, with any comparator; other maps fall through to the branch
// without a plain form.
template <class T> struct IsTextMap : std::false_type {};
template <class T, class C> struct IsTextMap<std::map<std::string, T, C>> : std::true_type {};
} // namespace detail

template <class T> [[nodiscard]] std::optional<PreferenceValue> make(const T& value) {
    // Tested before the integers because std::is_integral also holds for bool, which would
    // otherwise be stored as a number.
    if constexpr (std::is_same_v<T, bool>) {
        return PreferenceValue(value);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            // Preferences hold signed 64-bit numbers. An unsigned 9223372036854775808 is one above
            // their maximum and would turn negative in the cast below, so it has no plain form.
            if (value > static_cast<T>(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
        }
        return PreferenceValue(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return PreferenceValue(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return PreferenceValue(value);
    } else if constexpr (detail::IsOptional<T>::value) {
        // An empty optional gives no plain form, so a vector or map containing one has none
        // either.
        return value ? make(*value) : std::nullopt;
    } else if constexpr (detail::IsVector<T>::value) {
        PreferenceValue::Array array;
        for (const auto& element : value) {
            auto plain = make(element);
            if (!plain)
                return std::nullopt;
            array.push_back(std::move(*plain));
        }
        return PreferenceValue(std::move(array));
    } else if constexpr (detail::IsTextMap<T>::value) {
        PreferenceValue::Dictionary dictionary;
        for (const auto& [name, element] : value) {
            auto plain = make(element);
            if (!plain)
                return std::nullopt;
            dictionary.emplace(name, std::move(*plain));
        }
        return PreferenceValue(std::move(dictionary));
    } else {
        // UserDefault::set then logs the failure and keeps the value in memory only.
        return std::nullopt;
    }
}

// The value when the plain value has the setting's type; whole numbers also read as reals.
template <class T> [[nodiscard]] std::optional<T> take(const PreferenceValue& plain) {
    if constexpr (std::is_same_v<T, bool>) {
        return plain.boolean() ? std::optional<T>(*plain.boolean()) : std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        const std::int64_t* number = plain.integer();
        if (!number)
            return std::nullopt;
        if constexpr (std::is_unsigned_v<T>) {
            // For std::uint8_t, 255 is read while 256 and -1 are refused. For a 64-bit type the
            // sign test is essential: the cast turns -1 into 18446744073709551615, which is not
            // above the maximum.
            if (*number < 0 || static_cast<std::uint64_t>(*number) > std::numeric_limits<T>::max())
                return std::nullopt;
        } else {
            // A stored 2147483648 does not fit std::int32_t and is refused rather than wrapped.
            if (*number < std::numeric_limits<T>::min() || *number > std::numeric_limits<T>::max())
                return std::nullopt;
        }
        return static_cast<T>(*number);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (plain.real())
            return static_cast<T>(*plain.real());
        // Large whole numbers may be rounded: 9007199254740993 becomes 9007199254740992 as a
        // double.
        if (plain.integer())
            return static_cast<T>(*plain.integer());
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return plain.text() ? std::optional<T>(*plain.text()) : std::nullopt;
    } else if constexpr (detail::IsOptional<T>::value) {
        auto inner = take<typename T::value_type>(plain);
        // The inner value is wrapped twice: the outer optional says that the plain value fitted,
        // the inner one is the setting's value. An empty result therefore means a mismatch, never
        // a stored "nothing".
        return inner ? std::optional<T>(T(std::move(*inner))) : std::nullopt;
    } else if constexpr (detail::IsVector<T>::value) {
        if (!plain.array())
            return std::nullopt;
        T values;
        for (const auto& element : *plain.array()) {
            auto value = take<typename T::value_type>(element);
            // A partly read list is never returned; the setting then reads as its default.
            if (!value)
                return std::nullopt;
            values.push_back(std::move(*value));
        }
        return values;
    } else if constexpr (detail::IsTextMap<T>::value) {
        if (!plain.dictionary())
            return std::nullopt;
        T values;
        for (const auto& [name, element] : *plain.dictionary()) {
            auto value = take<typename T::mapped_type>(element);
            if (!value)
                return std::nullopt;
            values.emplace(name, std::move(*value));
        }
        return values;
    } else {
        return std::nullopt;
    }
}

} // namespace SettingPlainForm
