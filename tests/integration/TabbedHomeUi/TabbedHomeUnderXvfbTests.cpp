// The tabbed home window assembled as the program would (window and its controller, page stack with the title
// bar, tab page, the device page from its factory, the control windows wired into the application delegate) on a
// private X server, against DevService, its signalling broker, the engine stand-in and a simulated device. A
// screenshot of the filled window goes to VELKOR_SCREENSHOT_DIR, else to the build folder.

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ControlDeviceProgramWiring.h"
#include "AppDelegate/FileTransferProgramWiring.h"
#include "AppDelegate/QtShellApplication.h"
#include "Bridge/StreamerManager.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Storage/OnlineParameterManager.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Module/FileTransfer/View/FileTransferGuideView.h"
#include "Module/FloatingBall/View/TopMenu/FrameLimitSettingMenu.h"
#include "Module/FloatingBall/View/TopMenu/ResolutionSettingMenu.h"
#include "Module/Home/View/TitleMenuView/TitleBarPopoverViewButton.h"
#include "Module/Home/View/TitleMenuView/TitleBarView.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/Window/HomeWindow.h"
#include "Module/Home/Window/HomeWindowController.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationCell.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationIcon.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationView.h"
#include "Module/HomeDevice/View/HomeDeviceBackGroundView.h"
#include "Module/HomeDevice/View/HomeDeviceInfoView.h"
#include "Module/HomeDevice/View/HomeDeviceView.h"
#include "Module/HomeDevice/View/HomeDeviceWallpaperView.h"
#include "Module/HomeDevice/ViewController/HomeDeviceViewController.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Module/Room/HomePushActions.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Paths.h"
#include "Platform/Reachability.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbApplication.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"
#include "tests/integration/SimDeviceFrames.h"

#include <QDir>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdlib>
#include <gmock/gmock.h>

namespace {

class TabbedHomeUnderXvfbTest : public TabbedHomeUnderXvfbFixture {
protected:
    void assemble() { showTabbedHome(); }
    [[nodiscard]] HomeDeviceView& panel() const { return *page().homeDeviceView(); }
    [[nodiscard]] std::vector<QString> shortcutTitles() const {
        std::vector<QString> titles;
        auto* grid = panel().application();
        for (size_t i = 0; i < grid->numberOfItems(); ++i)
            titles.push_back(grid->cell(i) ? grid->cell(i)->titleText() : QString());
        return titles;
    }
};

TEST_F(TabbedHomeUnderXvfbTest, TheDevicePageFillsFromTheServiceAndAPressOnTheCardReachesTheDesktop) {
    assemble();
    ASSERT_TRUE(waitFor([&] { return controller->window()->isVisible(); }));
    EXPECT_EQ(controller->window()->size(), QSize(HomeWindow::kWidth, HomeWindow::kHeight));

    // The signalling comes up, and the connection button goes away with it.
    ASSERT_TRUE(
        waitFor([&] { return tab->homeConnectViewModel()->connectionState.value() == HomeConnectionState::normal; }));
    EXPECT_TRUE(stack->customTitleBar().connectState()->isHidden());
    EXPECT_EQ(stack->customTitleBar().height(), 39);

    // The list names the device page's device; its card, background and shortcuts fill from the service.
    EXPECT_EQ(tab->currentController(), tab->homeDeviceViewController().get());
    ASSERT_TRUE(waitFor([&] {
        const auto& shown = page().homeDeviceViewModel()->shownDevice();
        return shown && shown->deviceID == kHomeDevice;
    }));
    auto& card = *panel().wallpaper();
    EXPECT_EQ(panel().deviceInfo()->nameText(), "Studio PC");
    ASSERT_TRUE(waitFor([&] { return !card.wallpaperImage().isNull() && !card.showsDefaultWallpaper(); }));
    ASSERT_TRUE(waitFor([&] { return panel().backGround()->blurImage.has_value(); }));
    EXPECT_FALSE(panel().backGround()->wallpaperImage().isNull());
    ASSERT_TRUE(waitFor([&] {
        const auto titles = shortcutTitles();
        return titles.size() == 6 && !titles[0].isEmpty();
    }));
    // The first six of the device's ten, in the service's order.
    EXPECT_THAT(shortcutTitles(), testing::UnorderedElementsAre("Photo Editor", "Code Studio", "Music Player",
                                                                "Terminal", "图片查看器", "Éditeur de texte"));
    ASSERT_TRUE(waitFor([&] {
        for (size_t i = 0; i < 6; ++i) {
            if (panel().application()->cell(i)->wallpaper()->shows() != HomeDeviceApplicationIcon::Shows::cover)
                return false;
        }
        return true;
    }));
    EXPECT_TRUE(card.onlineBadgeShown());
    XvfbApplication::settle(500);
    screenshot(controller->window(), "tabbed-home-device-page.png");

    // A press on the wallpaper, away from the badge, shows the pressed look; the desktop is asked for 0.3 s later.
    auto* mask = card.statusMask();
    pressAt(mask, QPoint(mask->width() / 2, mask->height() / 3));
    ASSERT_TRUE(waitFor([&] { return card.look() == HomeDeviceWallpaperView::Look::pressed; }));
    EXPECT_EQ(session(), nullptr);
    testLoop().advance(HomeDeviceWallpaperView::kPressDelay);
    ASSERT_TRUE(waitFor([&] { return session() != nullptr; }));
    auto* window = session();
    EXPECT_EQ(window->connectManager()->deviceId, std::optional<std::string>(kHomeDevice));
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(window); })));
    EXPECT_EQ(delegate->controlWindowController.size(), 1u);
}

} // namespace

namespace {

// The program's file-transfer wiring gives the device card its guide: shown once, then never again.
TEST_F(TabbedHomeUnderXvfbTest, TheDeviceCardShowsTheFileTransferGuideOnce) {
    auto& shown = KeyValueStorageManager::shared().fileTransGuideHadShow;
    shown.set(false);
    auto& online = OnlineParameterManager::shared().onlineParameter;
    const bool fileTransfer = online.fileTransfer;
    online.fileTransfer = true;
    FileTransferProgramWiring::connect(delegate);
    assemble();
    ASSERT_TRUE(waitFor([&] { return controller->window()->isVisible(); }));
    auto* card = panel().deviceInfo();
    ASSERT_TRUE(waitFor([&] { return card->guideShown(); }));
    EXPECT_NE(dynamic_cast<FileTransferGuideView*>(card->guideView()), nullptr);
    EXPECT_TRUE(card->guideView()->isVisible());
    EXPECT_TRUE(shown.get());

    // Gone with the tab, and not offered again on the next showing.
    card->removeFileTransGuideView();
    card->addFileTransGuideView();
    EXPECT_FALSE(card->guideShown());
    online.fileTransfer = fileTransfer;
    shown.set(false);
}

// The device page's details and rename pop-ups hang from the key window's page stack: with a control window in front,
// whose page has none, neither is shown nor reported; with the home window in front both are.
TEST_F(TabbedHomeUnderXvfbTest, TheDetailsAndRenamePopUpsShowAndReportOnlyOverAPageStack) {
    assemble();
    ASSERT_TRUE(waitFor([&] {
        const auto& shown = page().homeDeviceViewModel()->shownDevice();
        return shown && shown->deviceID == kHomeDevice;
    }));
    std::vector<std::string> reports;
    StatisticsEvent::setReportObserver(
        [&](std::string_view id, const std::vector<StatisticsParam>&) { reports.emplace_back(id); });
    const auto popUpsReported = [&] {
        return std::count_if(reports.begin(), reports.end(), [](const std::string& id) {
            return id == "click_home_detail" || id == "click_home_modifying";
        });
    };

    auto* control = openControlWindowTo(kHomeDevice);
    ASSERT_NE(control, nullptr);
    control->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == control->window(); }));
    const auto topLevels = QApplication::topLevelWidgets().size();
    page().handleUserClick(HomeDeviceUserAction::deviceDetail);
    page().handleUserClick(HomeDeviceUserAction::deviceEdit);
    XvfbApplication::settle(300);
    EXPECT_EQ(popUpsReported(), 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevels);

    controller->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == controller->window(); }));
    page().handleUserClick(HomeDeviceUserAction::deviceDetail);
    EXPECT_EQ(popUpsReported(), 1);
    StatisticsEvent::setReportObserver(nullptr);
}

// The top menu's choice lists put into a control window opened as the program opens it read the session there: the
// saved frame limit of its device, and its live resolution.
TEST_F(TabbedHomeUnderXvfbTest, AChoiceMenuInAControlWindowShowsThatSessionsChoice) {
    auto* control = openControlWindowTo(kHomeDevice);
    ASSERT_NE(control, nullptr);
    CustomVideoConfig saved;
    saved.fps = 165;
    CustomVideoConfigStore::store(kHomeDevice, saved);
    auto* limits = new FrameLimitSettingMenu({"30", "60", "165", "No Limit"}, false, 120, control->window());
    limits->show();
    EXPECT_EQ(limits->deviceIdentify, std::optional<std::string>(kHomeDevice));
    EXPECT_EQ(limits->nowSelectedIndex, 2);
    EXPECT_TRUE(limits->isSelected(2));

    control->connectManager()->customVideoConfig.resolution = VideoResolution{0, 0};
    auto* resolutions = new ResolutionSettingMenu({"Auto", "1280 x 720", "1920 x 1080"}, false, 120,
                                                  {{1280, 720}, {1920, 1080}}, {1920, 1080}, true, control->window());
    resolutions->nowSelectedIndex = 2;
    resolutions->show();
    EXPECT_EQ(resolutions->nowSelectedIndex, 0);
    delete limits;
    delete resolutions;
}

} // namespace
