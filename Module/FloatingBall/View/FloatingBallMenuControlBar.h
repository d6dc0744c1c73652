#pragma once

#include "Module/FloatingBall/View/TopMenu/ControlBar.h"

// The game-mode mouse speed bar in the floating ball menu's colours: the top menu's bar, reading and saving the
// device's speed the same way, with a smaller centred value and the menu's slider colours.
class FloatingBallMenuControlBar final : public ControlBar {
public:
    FloatingBallMenuControlBar(int valueMin, int valueMax, int defaultValue, double length, QWidget* parent = nullptr);

    [[nodiscard]] static Look menuLook();
};
