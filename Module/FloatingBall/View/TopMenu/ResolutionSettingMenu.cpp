/*
 * Works out which button to select from the list of resolutions, the original resolution and, when
 * an automatic choice is offered, the session's current setting.
 */
#include "Module/FloatingBall/View/TopMenu/ResolutionSettingMenu.h"

#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/FloatingBall/View/TopMenu/TopMenuSession.h"

ResolutionSettingMenu::ResolutionSettingMenu(QStringList titles, bool canScroll, double buttonWidth,
                                             std::vector<UIAdaptor::Size> resolutions, UIAdaptor::Size originResolution,
                                             bool supportAuto, QWidget* parent)
    : SecondaryMenuBaseView(std::move(titles), canScroll, buttonWidth, parent), resolutions_(std::move(resolutions)),
      originResolution_(originResolution), supportAuto_(supportAuto) {}

void ResolutionSettingMenu::updateDeviceIdentify() {
    // This menu keeps no device key of its own.
    const auto position = [&]() -> std::optional<int> {
        // The first match wins if the list holds duplicates.
        for (size_t i = 0; i < resolutions_.size(); ++i)
            if (resolutions_[i] == originResolution_)
                return int(i);
        return std::nullopt;
    };
    if (!supportAuto_) {
        nowSelectedIndex = position().value_or(0);
        return;
    }
    // Only inside a control window, where the session's live choice is.
    const auto session = windowSession(*this);
    if (!session)
        return;
    // A resolution of 0 by 0 stands for the automatic choice, which is button 0.
    if (session->customVideoConfig.resolution == VideoResolution{0, 0}) {
        nowSelectedIndex = 0;
        return;
    }
    const auto found = position();
    // The automatic choice at 0 pushes each resolution one place down: a match at index 1 selects
    // button 2. No match selects 0.
    nowSelectedIndex = found ? *found + 1 : 0;
}
