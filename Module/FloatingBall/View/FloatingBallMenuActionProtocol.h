#pragma once

#include "Module/FloatingBall/FloatingBallMenuItemData.h"

// The control window's side of the in-session menu: it carries out a chosen row and answers whether the
// controlled side is recent enough for custom bitrate (closing the menu and offering the upgrade when asked to).
class FloatingBallMenuActionProtocol {
public:
    virtual ~FloatingBallMenuActionProtocol() = default;
    virtual void handleFloatingBallMenu(const FloatingBallMenuOutput& item) = 0;
    [[nodiscard]] virtual bool checkControlledFeature(bool showUpgrade) = 0;
};
