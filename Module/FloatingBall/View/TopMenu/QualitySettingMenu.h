#pragma once

#include "Module/FloatingBall/View/TopMenu/SecondaryMenuBaseView.h"

// The top menu's picture qualities: button i stands for the quality whose stored number is i.
class QualitySettingMenu final : public SecondaryMenuBaseView {
public:
    using SecondaryMenuBaseView::SecondaryMenuBaseView;
    void updateDeviceIdentify() override;
};
