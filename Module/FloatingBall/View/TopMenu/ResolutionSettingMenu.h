/*
 * Declares a menu that keeps the resolutions it was made with and selects among them by position.
 */
#pragma once

#include "Common/Storage/CustomVideoConfig.h"
#include "Module/FloatingBall/View/TopMenu/SecondaryMenuBaseView.h"
#include "Module/UIStyleSheet/UIAdaptor.h"

#include <vector>

// The top menu's resolutions, optionally after an automatic choice (follow this computer's screen).
class ResolutionSettingMenu final : public SecondaryMenuBaseView {
public:
    // With supportAuto, titles needs the automatic choice first, then one title per resolution in
    // the same order.
    ResolutionSettingMenu(QStringList titles, bool canScroll, double buttonWidth,
                          std::vector<UIAdaptor::Size> resolutions, UIAdaptor::Size originResolution, bool supportAuto,
                          QWidget* parent = nullptr);

    void updateDeviceIdentify() override;

private:
    std::vector<UIAdaptor::Size> resolutions_;
    UIAdaptor::Size originResolution_;
    bool supportAuto_;
};
