#pragma once

#include <cstdint>
#include <string_view>

// The platform code of a device; codes outside 1 to 5 count as Windows.
enum class DevicePlatform { windows = 1, android = 2, iOS = 3, mac = 4, tv = 5 };

[[nodiscard]] DevicePlatform devicePlatform(std::int64_t code);
// The 40-point icon of the asset catalogue that stands for the platform.
[[nodiscard]] std::string_view iconName(DevicePlatform platform);
