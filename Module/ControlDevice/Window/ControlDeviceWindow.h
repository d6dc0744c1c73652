#pragma once

#include "Common/UI/BaseWindow.h"

// The window of one control session: frameless, since the page draws its own 40-point strip with the window's
// buttons; 1500 × 800 until it is placed and never smaller than 698 × 476. Created in code only.
class ControlDeviceWindow final : public BaseWindow {
public:
    ControlDeviceWindow();
};
