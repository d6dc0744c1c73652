#pragma once

#include "Module/FloatingBall/View/TopMenu/SecondaryMenuBaseView.h"

// The top menu's window modes: button 0 fits the window, button 1 shows the original size.
class WindowSettingMenu final : public SecondaryMenuBaseView {
public:
    using SecondaryMenuBaseView::SecondaryMenuBaseView;
    void updateDeviceIdentify() override;
};
