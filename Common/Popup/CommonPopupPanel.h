#pragma once

#include "Ruvane/Panel.h"

// The borderless, transparent panel a CommonPopup lays over the presenting page. It takes the keyboard.
class CommonPopupPanel : public Ruvane::Panel {
public:
    CommonPopupPanel() = default;
    [[nodiscard]] bool canBecomeKeyWindow() const override { return true; }
};
