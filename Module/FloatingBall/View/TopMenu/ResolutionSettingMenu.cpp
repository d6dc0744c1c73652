#include "Module/FloatingBall/View/TopMenu/ResolutionSettingMenu.h"

ResolutionSettingMenu::ResolutionSettingMenu(QStringList titles, bool canScroll, double buttonWidth,
                                             std::vector<UIAdaptor::Size> resolutions, UIAdaptor::Size originResolution,
                                             bool supportAuto, QWidget* parent)
    : SecondaryMenuBaseView(std::move(titles), canScroll, buttonWidth, parent), resolutions_(std::move(resolutions)),
      originResolution_(originResolution), supportAuto_(supportAuto) {}

void ResolutionSettingMenu::updateDeviceIdentify() {
    // This menu keeps no device key of its own.
    const auto position = [&]() -> std::optional<int> {
        for (size_t i = 0; i < resolutions_.size(); ++i)
            if (resolutions_[i] == originResolution_)
                return int(i);
        return std::nullopt;
    };
    if (!supportAuto_) {
        nowSelectedIndex = position().value_or(0);
        return;
    }
    const auto live = sessionResolution ? sessionResolution() : std::nullopt;
    if (!live)
        return;
    if (*live && **live == VideoResolution{0, 0}) {
        nowSelectedIndex = 0;
        return;
    }
    const auto found = position();
    nowSelectedIndex = found ? *found + 1 : 0;
}
