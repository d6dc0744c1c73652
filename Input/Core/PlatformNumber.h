#pragma once

#include <cstdint>

namespace input {

// The platform numbers every class of the conversion layer speaks.
inline constexpr int32_t kPlatformWindows = 0;
inline constexpr int32_t kPlatformAndroid = 1;
inline constexpr int32_t kPlatformIOS = 2;
inline constexpr int32_t kPlatformMac = 3;

[[nodiscard]] constexpr bool isKnownPlatform(int32_t platform) {
    return platform >= kPlatformWindows && platform <= kPlatformMac;
}

} // namespace input
