#pragma once

#include "Ruvane/Panel.h"

// The borderless panel that carries modal pop-ups over a window. It takes the keyboard.
class PopupPanel : public Ruvane::Panel {
public:
    PopupPanel() = default;
    [[nodiscard]] bool canBecomeKeyWindow() const override { return true; }
};
