#pragma once

#include <cstdint>
#include <optional>

// The choice made in an application row's menu; the menu item carries the raw value as its tag.
enum class ApplicationListMenuAction : std::int64_t {
    pin = 1,
    unpin = 2,
};

[[nodiscard]] constexpr std::optional<ApplicationListMenuAction> applicationListMenuAction(std::int64_t raw) {
    if (raw == 1 || raw == 2)
        return static_cast<ApplicationListMenuAction>(raw);
    return std::nullopt;
}
