#pragma once

#include <cstdint>
#include <optional>

// Order within the pinned and the unpinned group of a device's application list.
enum class ApplicationListOrderType : std::int64_t {
    lastOpenTime = 0,
    letter = 1,
};

[[nodiscard]] constexpr std::optional<ApplicationListOrderType> applicationListOrderType(std::int64_t raw) {
    if (raw == 0 || raw == 1)
        return static_cast<ApplicationListOrderType>(raw);
    return std::nullopt;
}
