#pragma once

#include <cstdint>
#include <string>

// A byte count for people: "%.2f KB", "%.2f MB" or "%.2f GB", with 1024 per step and no bytes or terabytes unit.
// The unit is chosen before rounding, so 1048575 is "1024.00 KB".
[[nodiscard]] std::string byteSizeText(std::int64_t count);
