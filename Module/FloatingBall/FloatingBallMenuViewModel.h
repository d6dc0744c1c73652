#pragma once

#include "Common/ControllerRoom/ControllerConnectRoomType.h"
#include "Module/ControlDevice/Model/ConnectResolution.h"
#include "Module/ControlDevice/Model/ScreenSourceModel.h"
#include "Module/FloatingBall/FloatingBallMenuItemData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The state the in-session menu is built from, and the lists of both menu kinds. The control window fills the
// state before each pop-up; every list call reads the state and the device's settings afresh and answers new rows.
// Main thread only.
class FloatingBallMenuViewModel final {
public:
    using Size = ConnectResolution::Size;
    using Screens = std::vector<std::shared_ptr<ScreenSourceModel>>;
    using Action = FloatingBallMenuAction;

    std::optional<std::string> deviceIdentify;
    std::optional<ControllerConnectRoomType> connectType;
    FloatingBallMenuType floatingBallType = FloatingBallMenuType::floatingBall;
    ScreenSourceModelScreenType screenType = ScreenSourceModelScreenType::physics;
    bool windowTabsIsFollowLocal = false;
    bool isScaleLowVersion = false;
    bool isInFullScreen = false;
    std::optional<std::string> isInFullScreenSel;
    Size resolutionInitResolution;
    Size resolutionOriginResolution;
    std::vector<Size> resolutionResolutions;
    std::optional<ConnectResolution::Screen> resolutionScreen;
    std::optional<std::string> qualitySettingAutoTitle;
    std::optional<std::string> qualitySettingBlueTitle;
    std::optional<std::string> qualitySettingHighDefinitionTitle;
    std::optional<std::string> qualitySettingNormalTitle;
    std::optional<std::string> qualitySettingSpeedTitle;
    std::optional<int> screenIndex;
    std::optional<Screens> screenTotalInfo;
    FloatingBallMenuConfig menuConfig;
    // Whether this computer can use the biometric check now; the shared biometric manager unless replaced.
    std::function<bool()> canUseBiometrics;

    [[nodiscard]] std::vector<Action> rootMenuActions() const;
    [[nodiscard]] std::vector<Action> detailMenuActions() const;
    [[nodiscard]] std::vector<Action> versionDetailMenuActions() const;
    [[nodiscard]] FloatingBallMenuItem rootItemData(Action action);
    [[nodiscard]] std::optional<FloatingBallMenuList> childItems(Action action);
    [[nodiscard]] FloatingBallMenuItem exitSuperScreenItem() const;
    [[nodiscard]] FloatingBallMenuItem removeVirtualScreenItem() const;

    // The detail lists by name (FloatingBallMenuViewModel+Detail.cpp).
    [[nodiscard]] std::optional<FloatingBallMenuList> getResolutionSettingData() const;
    [[nodiscard]] std::optional<FloatingBallMenuList> switchResolutionSettingData() const;
    [[nodiscard]] FloatingBallMenuList getScaleSettingData() const;
    [[nodiscard]] std::optional<FloatingBallMenuList> getScreenSettingData() const;
    [[nodiscard]] FloatingBallMenuList getTransitionSettingData() const;
    [[nodiscard]] FloatingBallMenuList getQualitySettingData() const;
    [[nodiscard]] FloatingBallMenuList getFrameLimitSettingData() const;
    [[nodiscard]] FloatingBallMenuList getColorSettingData() const;
    [[nodiscard]] FloatingBallMenuList getHDRSettingData() const;
    [[nodiscard]] FloatingBallMenuList getCustomBitrateData() const;
    [[nodiscard]] FloatingBallMenuList getZoomSettingData() const;
    [[nodiscard]] FloatingBallMenuList getSoundSettingData() const;
    [[nodiscard]] FloatingBallMenuList getSafeSettingData() const;
    [[nodiscard]] FloatingBallMenuList getDeviceSettingData() const;
    [[nodiscard]] FloatingBallMenuList getKeyboardSettingData() const;
    [[nodiscard]] FloatingBallMenuList getMoreSettingData() const;
    [[nodiscard]] std::pair<UserResolutionType, std::optional<Size>> getUserResolutionConfing() const;

    // The current screen: screenTotalInfo[screenIndex] when both are set and the index lies inside the list.
    [[nodiscard]] std::shared_ptr<ScreenSourceModel> currentScreen() const;

    // Sizes as titles show them: whole numbers around a thin multiplication sign; the parenthesised form uses the
    // full-width parentheses.
    [[nodiscard]] static std::string sizeText(Size size);
    [[nodiscard]] static std::string parenthesised(Size size);

private:
    [[nodiscard]] bool isAssist() const { return connectType == ControllerConnectRoomType::assist; }
    [[nodiscard]] Size followLocalSize() const;
    [[nodiscard]] Size wholeInitResolution() const;
    [[nodiscard]] FloatingBallMenuItem followLocalRow() const;
    [[nodiscard]] FloatingBallMenuItem followControledRow() const;
};

[[nodiscard]] FloatingBallMenuItem makeMenuRow(FloatingBallMenuAction action, std::string title = {},
                                               FloatingBallMenuStyle type = FloatingBallMenuStyle::normal);
[[nodiscard]] FloatingBallMenuItem makeGapRow();
