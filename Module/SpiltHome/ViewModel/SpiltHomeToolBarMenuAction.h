#pragma once

#include <optional>

// What the help menu and the user popover ask the home window to do; a menu item's tag is its code + 1.
enum class SpiltHomeToolBarMenuAction {
    feedback = 0,
    customerService = 1,
    addDeviceGuide = 2,
    about = 3,
    setting = 4,
    logout = 5,
    logoutSuccess = 6,
    downloadMobile = 7,
};

// The code a help-menu item's tag sends: only feedback, customer service, guide, about and mobile download are
// help-menu actions; any other tag sends nothing.
[[nodiscard]] constexpr std::optional<SpiltHomeToolBarMenuAction> questionMenuAction(long tag) {
    switch (tag) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
        return static_cast<SpiltHomeToolBarMenuAction>(tag - 1);
    default:
        return std::nullopt;
    }
}

// The one operation through which the toolbar's menus hand an action to the home window.
class SpiltHomeToolBarMenuDelegate {
public:
    virtual ~SpiltHomeToolBarMenuDelegate() = default;
    virtual void toolBarMenuAction(SpiltHomeToolBarMenuAction action) = 0;
};
