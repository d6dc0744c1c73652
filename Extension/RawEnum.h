#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

// Raw values of an enumeration, declared once per enumeration:
//
//   template <> struct RawValues<DeviceStatus> {
//       static constexpr auto cases = std::to_array<RawCase<DeviceStatus>>(
//           {{DeviceStatus::disconnected, "DISCONNECTED"}, {DeviceStatus::connected, "CONNECTED"}});
//   };
//
// Raw values are texts (RawCase<E>) or integers (RawCase<E, std::int64_t>). The table order is the case order.
template <class E, class Raw = std::string_view> struct RawCase {
    E value;
    Raw raw;
};

template <class E> struct RawValues;

template <class E>
concept RawEnum = std::is_enum_v<E> && requires {
    RawValues<E>::cases;
};

template <RawEnum E> using RawValueType = std::remove_cvref_t<decltype(RawValues<E>::cases[0].raw)>;

// The raw value of a case; a value outside the table (a cast from a stray integer) gives the empty raw value.
template <RawEnum E> [[nodiscard]] constexpr RawValueType<E> rawValue(E value) {
    for (const auto& entry : RawValues<E>::cases) {
        if (entry.value == value)
            return entry.raw;
    }
    return RawValueType<E>{};
}

// The case whose raw value equals the given one exactly (texts are case-sensitive).
template <RawEnum E> [[nodiscard]] constexpr std::optional<E> fromRawValue(RawValueType<E> raw) {
    for (const auto& entry : RawValues<E>::cases) {
        if (entry.raw == raw)
            return entry.value;
    }
    return std::nullopt;
}

template <RawEnum E> [[nodiscard]] constexpr auto allCases() {
    std::array<E, RawValues<E>::cases.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = RawValues<E>::cases[i].value;
    return values;
}
