#pragma once

#include <optional>

// The action a row of the title bar's navigation menu stands for.
enum class NavigationMenuActionType {
    unknown = 0,
    setting = 1,
    deviceManage = 2,
    helpAndFeedback = 3,
    downloadMobile = 4,
    about = 5,
    customerService = 6,
    faq = 7,
    feedback = 8,
};

[[nodiscard]] constexpr std::optional<NavigationMenuActionType> navigationMenuActionType(int raw) {
    if (raw < 0 || raw > 8)
        return std::nullopt;
    return static_cast<NavigationMenuActionType>(raw);
}
