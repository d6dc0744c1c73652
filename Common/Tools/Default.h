#pragma once

#include <concepts>

// The value a field wrapped in Default<T> takes when a reply gives nothing usable, declared per type:
//
//   template <> struct DefaultValue<DeviceStatus> {
//       static constexpr DeviceStatus defaultValue = DeviceStatus::disconnected;
//   };
template <class T> struct DefaultValue;

template <class T>
concept HasDefaultValue = requires {
    { DefaultValue<T>::defaultValue } -> std::convertible_to<T>;
};

// A decoded field that never fails: a missing, null or unreadable value becomes the type's default. It is encoded
// as an object whose only member "wrappedValue" holds the value (see JsonCodable.h).
template <HasDefaultValue T> struct Default {
    T wrappedValue = DefaultValue<T>::defaultValue;

    friend bool operator==(const Default&, const Default&) = default;
};
