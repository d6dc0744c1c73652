// What the desktop card, its parts and the wake button show, as tables of the cases.

#include "Module/NowDevice/ViewModel/NowDeviceDesktopLooks.h"
#include "Module/NowDevice/ViewModel/WakeOnLanCountdown.h"
#include "Resources/Localizable.h"

#include <gtest/gtest.h>

using namespace NowDeviceDesktopLooks;
using Status = DeviceLocalStatus;
using State = CustomViewState;

TEST(NowDeviceDesktopLooks, StatusDecidesTheCard) {
    struct Case {
        Status status;
        bool wakeOnLan;
        State state;
        std::optional<double> opacity;
        double blur;
        bool controlled, enter, wake, resetsZoom;
    };
    const Case cases[] = {
        {Status::offline, true, State::normal, 0.7, 0, false, false, true, true},
        {Status::offline, false, State::hover, 0.7, 0, false, false, false, true},
        // Controlled from here: the opacity stays what it was, the blurred copy shows whatever the pointer does.
        {Status::hasConnectByLocal, true, State::normal, std::nullopt, 1, true, false, false, true},
        {Status::online, true, State::normal, 1, 0, false, true, false, false},
        {Status::online, false, State::hover, 1, 1, false, true, false, false},
        {Status::beConnect, false, State::normal, 1, 0, false, true, false, false},
        {Status::hasConnectByOther, true, State::hover, 1, 1, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        const auto look = statusLook(c.status, c.wakeOnLan, c.state);
        EXPECT_EQ(look.wallpaperOpacity, c.opacity);
        EXPECT_EQ(look.blurOpacity, c.blur);
        EXPECT_EQ(look.controlledShown, c.controlled);
        EXPECT_EQ(look.enterDesktopShown, c.enter);
        EXPECT_EQ(look.wakeButtonShown, c.wake);
        EXPECT_EQ(look.resetsZoom, c.resetsZoom);
    }
}

TEST(NowDeviceDesktopLooks, HoverZoomsOnlyADeviceThatCanBeEntered) {
    struct Case {
        State state;
        Status status;
        bool present, zoomed;
        std::optional<double> blur;
    };
    const Case cases[] = {
        {State::hover, Status::online, true, true, 1},
        {State::hover, Status::hasConnectByOther, true, true, 1},
        {State::hover, Status::offline, true, false, 0},
        {State::hover, Status::hasConnectByLocal, true, false, 1},
        {State::normal, Status::online, true, false, 0},
        // Leaving a device controlled from here keeps its blurred overlay.
        {State::normal, Status::hasConnectByLocal, true, false, std::nullopt},
        {State::pressed, Status::online, false, false, std::nullopt},
        {State::disabled, Status::online, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state) * 10 + int(c.status));
        const auto look = hoverLook(c.state, c.status);
        ASSERT_EQ(look.has_value(), c.present);
        if (!look)
            continue;
        EXPECT_EQ(look->zoomed, c.zoomed);
        EXPECT_EQ(look->labelHovered, c.zoomed);
        EXPECT_EQ(look->blurOpacity, c.blur);
    }
    EXPECT_FALSE(pictureOpensDesktop(Status::offline));
    for (auto status : {Status::online, Status::beConnect, Status::hasConnectByLocal, Status::hasConnectByOther})
        EXPECT_TRUE(pictureOpensDesktop(status));
}

TEST(NowDeviceDesktopLooks, CountdownTextsGoToTheTipsOrTheButton) {
    const auto sent = countdownLook(WakeOnLanCountdown::kCommandSent);
    EXPECT_EQ(sent.tipsText, Localizable::NowDevice::WakeOnLan::CMD::send());
    EXPECT_TRUE(sent.bootingFollows);
    // "CMD" is never a time for the button.
    EXPECT_EQ(sent.buttonText, std::nullopt);
    EXPECT_TRUE(sent.tipsShown);

    const auto running = countdownLook(WakeOnLanCountdown::started().text());
    EXPECT_EQ(running.tipsText, std::nullopt);
    EXPECT_FALSE(running.bootingFollows);
    EXPECT_EQ(running.buttonText, "01:59");
    EXPECT_TRUE(running.tipsShown);

    const auto over = countdownLook("");
    EXPECT_EQ(over.buttonText, "");
    EXPECT_FALSE(over.tipsShown);

    EXPECT_TRUE(wakeButtonLook("00:00").isLoading);
    EXPECT_TRUE(wakeButtonLook("00:00").timeShown);
    EXPECT_FALSE(wakeButtonLook("").isLoading);
    EXPECT_FALSE(wakeButtonLook("").timeShown);
}

TEST(NowDeviceDesktopLooks, BottomCellsAndTheDeleteItem) {
    struct StateCase {
        State state;
        double alpha;
        const char* title;
    };
    for (const auto& c : {StateCase{State::normal, 0, "Black_85"}, StateCase{State::hover, 0.03, "Black_85"},
                          StateCase{State::pressed, 0.06, "Black_90"}, StateCase{State::disabled, 0, "Black_35"}}) {
        const auto look = actionCellLook(c.state);
        EXPECT_EQ(look.backgroundAlpha, c.alpha);
        EXPECT_EQ(look.titleColor, c.title);
    }
    using Type = DeviceDetailWallPaperBottomActionType;
    struct StatusCase {
        Status status;
        Type type;
        const char* title;
        const char* icon;
    };
    for (const auto& c :
         {StatusCase{Status::offline, Type::fileTransfer, "Black_35", "icon_menu_fileTransfer_disable"},
          StatusCase{Status::offline, Type::more, "Black_35", "icon_menu_more_disable"},
          StatusCase{Status::beConnect, Type::fileTransfer, "Black_85", "icon_menu_fileTransfer_normal"},
          StatusCase{Status::online, Type::more, "Black_85", "icon_menu_more_normal"}}) {
        const auto look = actionCellStatusLook(c.status, c.type);
        EXPECT_EQ(look.titleColor, c.title);
        EXPECT_EQ(look.icon, c.icon);
    }
    EXPECT_EQ(actionCellTitle(Type::fileTransfer), Localizable::NowDevice::Wallpaper::filetransfer());
    EXPECT_EQ(actionCellTitle(Type::more), Localizable::NowDevice::Wallpaper::more());

    for (auto state : {State::hover, State::pressed}) {
        const auto look = deleteItemLook(state);
        EXPECT_EQ(look.backgroundHex, "40A3FB");
        EXPECT_EQ(look.icon, "icon_device_delete_hover");
        EXPECT_EQ(look.titleColor, "white");
    }
    for (auto state : {State::normal, State::disabled}) {
        const auto look = deleteItemLook(state);
        EXPECT_EQ(look.backgroundHex, "");
        EXPECT_EQ(look.icon, "icon_device_delete");
        EXPECT_EQ(look.titleColor, "Funcional_error");
    }
}
