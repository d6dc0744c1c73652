// The old home window assembled as the program would (its window controller with the sidebar and the current
// device page, the control windows wired into the application delegate) on a private X server, against DevService,
// its signalling broker, the engine stand-in and a simulated device. Screenshots go to VELKOR_SCREENSHOT_DIR, else
// to the build folder.

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ControlDeviceProgramWiring.h"
#include "AppDelegate/QtShellApplication.h"
#include "Bridge/StreamerManager.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomOutlineScrollView.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanButton.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanTipsLabel.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallPaperBottomActionCell.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/NowDevice/ViewController/NowDeviceMoreMenu.h"
#include "Module/Room/HomePushActions.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionViewModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Module/SwitchDevice/View/SwitchDeviceItemTableCell.h"
#include "Module/SwitchDevice/View/SwitchDeviceView.h"
#include "Module/SwitchDevice/ViewController/SwitchDeviceViewController.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Paths.h"
#include "Platform/Reachability.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"
#include "Resources/Localizable.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbApplication.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"
#include "tests/integration/SimDeviceFrames.h"

#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdlib>
#include <gmock/gmock.h>

namespace {

// The demo account's television, offline and wakeable, and this computer.
constexpr char kTV[] = "dev-tv-01";
constexpr char kSelf[] = "dev-mac-self";

// Each test calls assemble() first, then picks a device with select() or a sidebar click, and then
// works the page with pointer events. The helpers look the page and the rows up afresh on each
// call, since the window may replace them.
class NowDeviceUnderXvfbTest : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        // A skip or a fatal failure in the base returns only from the base's own SetUp, so it has
        // to be checked here before anything else is set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // This computer is online in the account, so the service has someone on the television's network to
        // hand the wake-up to.
        DeviceInfo::setDeviceID(kSelf);
        // This is done before assemble(), whose window fetches the device list, so the first list
        // already holds this computer.
        sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
            DevServiceDevice self;
            self.deviceId = kSelf;
            self.alias = "This Computer";
            self.status = "CONNECTED";
            self.platform = 4;
            self.versionName = "1.0.0";
            account.devices.push_back(self);
        });
        // The wake-up push is only recorded: no magic packet is sent from this test.
        HomePushActions::shared().sendMagicPacketToBroadcast = [this](const std::string& ip, const std::string&,
                                                                      const std::string& mac) {
            // Stored as "address mac" in one string with the mask left out, the form the wake-up
            // test compares.
            wakePushes.push_back(ip + " " + mac);
        };
    }
    void TearDown() override {
        HomeDesktopUnderXvfbTest::TearDown();
        // Cleared last, so the id stays in force while the base tears down.
        DeviceInfo::setDeviceID(std::nullopt);
    }
    void closeWindows() override {
        // A test that stopped before assemble() has no controller, and then there is nothing to
        // close. Otherwise the page's pop-ups go first, then the connections, and the window
        // controller last, because the first two are reached through it.
        if (controller) {
            if (auto page = nowPage())
                page->clearPopups();
            if (controller->contentVC()->homeConnectViewModel())
                controller->contentVC()->homeConnectViewModel()->closeAll();
        }
        controller.reset();
    }

    // The program's old home window; it fetches the account's devices and selects the first computer.
    void assemble() {
        controller = std::make_unique<SplitHomeWindowController>();
        // At the screen's origin the window's widgets have known places for the pointer events,
        // which use real screen positions.
        controller->window()->move(0, 0);
        controller->window()->show();
        ASSERT_TRUE(waitFor([&] { return controller->window()->isVisible(); }));
        // A visible window is not enough: the tests read the fetched list and the current page, so
        // the helper also waits for the connection state to become normal.
        ASSERT_TRUE(waitFor([&] {
            const auto state = controller->contentVC()->homeConnectionState();
            return state == SpiltHomeConnectionState::normal;
        }));
    }
    // Null when the content area holds some other kind of page, or none, so callers that poll have
    // to check it.
    [[nodiscard]] std::shared_ptr<NowDeviceController> nowPage() const {
        return std::dynamic_pointer_cast<NowDeviceController>(controller->contentVC()->contentItem());
    }
    // Safe to poll at any moment of a page change: each link from the page to its device is
    // checked before use, and the card must be visible as well as carry the id.
    [[nodiscard]] bool pageShows(const std::string& id) const {
        auto page = nowPage();
        return page && page->desktopView() && page->desktopView()->deviceInfo() &&
               page->desktopView()->deviceInfo()->deviceID == id && page->desktopView()->isVisible();
    }
    [[nodiscard]] std::shared_ptr<DeviceModel> listed(const std::string& id) const {
        // The list is absent until the first fetch is answered, and null entries are passed over.
        // Both cases simply read as "not listed", which lets select() poll this.
        const auto& list = SpiltHomeDeviceData::shared().getDeviceListData;
        if (!list)
            return nullptr;
        for (const auto& entry : list->bindedDevices)
            if (entry && entry->deviceID == id)
                return entry;
        return nullptr;
    }
    // Selects a device of the fetched list the way the sidebar does, and waits for the page to show it.
    void select(const std::string& id) {
        ASSERT_TRUE(waitFor([&] { return listed(id) != nullptr; }));
        // reloadData() is given no device, so the selection has to be stored in the shared data
        // before the page is told to reload.
        SpiltHomeDeviceData::shared().setCurrentSelectDevice(listed(id));
        nowPage()->reloadData();
        ASSERT_TRUE(waitFor([&] { return pageShows(id); }));
    }

    // The sidebar's row that names the device.
    [[nodiscard]] SwitchDeviceItemTableCell* sidebarRow(const QString& alias) const {
        // The cast to a reference throws if the sidebar is of another type, which ends the test at
        // once. The rows below are cast as pointers instead, since a cell may be gone or be of
        // another kind and is then skipped.
        auto& sidebar = dynamic_cast<SwitchDeviceViewController&>(*controller->contentVC()->switchItem());
        for (const auto& [path, cell] : sidebar.switchDeviceView()->outlineView()->rowCells()) {
            auto* row = dynamic_cast<SwitchDeviceItemTableCell*>(cell.data());
            // A hidden row with the right name does not count, because the caller is going to
            // press on it.
            if (row && row->titleLabel()->stringValue() == alias && row->isVisible())
                return row;
        }
        return nullptr;
    }

    std::unique_ptr<SplitHomeWindowController> controller;
    std::vector<std::string> wakePushes;
};

TEST_F(NowDeviceUnderXvfbTest, AClickOnTheOnlineComputersCardOpensItsDesktop) {
    assemble();
    // The device is picked explicitly, so the test does not depend on which computer the window
    // selects by itself.
    select(kHomeDevice);
    auto page = nowPage();
    auto* card = page->desktopView();
    EXPECT_EQ(card->deviceInfo()->alias, "Studio PC");
    EXPECT_EQ(card->deviceStatus(), DeviceLocalStatus::online);
    EXPECT_TRUE(card->wakeOnLanButton()->isHidden());
    XvfbApplication::settle(500);
    screenshot(controller->window(), "nowdevice-online.png");

    // No session may exist before the press, otherwise the wait below would end without proving
    // that the press opened one.
    EXPECT_EQ(session(), nullptr);
    auto* hover = card->hoverView();
    pressAt(hover, QPoint(hover->width() / 2, hover->height() / 3));
    ASSERT_TRUE(waitFor([&] { return session() != nullptr; }));
    auto* window = session();
    EXPECT_EQ(window->connectManager()->deviceId, std::optional<std::string>(kHomeDevice));
    // An open window is not yet a working desktop. The simulated device has to supply frames
    // during this wait, which ends when the first one is shown.
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(window); })));
    // One press must open one control window, not a second one for the same device.
    EXPECT_EQ(delegate->controlWindowController.size(), 1u);
}

// Counts the layout passes the toolkit runs.
class LayoutPasses final : public QObject {
public:
    int count = 0;

protected:
    // Installed on the application object, the filter sees events on their way to the widgets.
    // Returning false passes each one on, so counting leaves the layout itself undisturbed.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

// A layout pass that asks for another keeps the main thread busy for as long as the page is shown.
TEST_F(NowDeviceUnderXvfbTest, TheSettledPageWithItsInUseBarRunsNoLayoutPass) {
    // The participants are put in before assemble(), so the first list already shows the device in
    // use. One name is too long for its row and the other is short, so both kinds of row are laid
    // out.
    sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
        for (auto& listed : account.devices) {
            if (listed.deviceId != kHomeDevice)
                continue;
            DevServiceParticipant longName{.clientId = "client-7",
                                           .deviceId = "dev-mac-7",
                                           .alias = "A controller whose name is far too long for its row to hold"};
            DevServiceParticipant shortName{.clientId = "client-8", .deviceId = "dev-mac-8", .alias = "Laptop"};
            listed.participants = {longName, shortName};
        }
    });
    assemble();
    select(kHomeDevice);
    // The bar may not exist yet when the page first shows the device, hence the null check inside
    // the wait.
    ASSERT_TRUE(waitFor([&] {
        auto* bar = nowPage()->controllingListView();
        return bar && bar->isVisible();
    }));
    XvfbApplication::settle(500);
    screenshot(controller->window(), "nowdevice-in-use.png");

    LayoutPasses passes;
    qApp->installEventFilter(&passes);
    // One round handles the waiting toolkit events and the test loop's work, and returns how many
    // layout passes that took. The counter starts from zero each time, so rounds can be compared.
    const auto round = [&] {
        passes.count = 0;
        QApplication::processEvents();
        testLoop().drain();
        return passes.count;
    };
    // Start-up passes are allowed. Counts of 3, 1 and 0 stop the loop after the third round, while
    // a page that never has a quiet round uses up all 200 and leaves settled false.
    bool settled = false;
    for (int i = 0; i < 200 && !settled; ++i)
        settled = round() == 0;
    // A single quiet round could be chance, so 50 more are added up. One late pass anywhere among
    // them makes the sum non-zero and fails the test.
    int later = 0;
    for (int i = 0; i < 50; ++i)
        later += round();
    qApp->removeEventFilter(&passes);
    EXPECT_TRUE(settled);
    EXPECT_EQ(later, 0);
}

TEST_F(NowDeviceUnderXvfbTest, TheMoreCellOfTheHoveredCardOpensTheOnlineComputersMenu) {
    assemble();
    select(kHomeDevice);
    auto page = nowPage();
    auto* card = page->desktopView();
    auto* hover = card->hoverView();
    // The pointer only starts the hover. Its delay and animation run on the test clock, so the
    // clock is moved past both before the hover state is waited for.
    moveTo(hover, QPoint(hover->width() / 2, hover->height() / 2));
    testLoop().advance(NowDeviceDesktopView::kHoverDelay + NowDeviceDesktopView::kHoverDuration);
    ASSERT_TRUE(waitFor([&] { return card->currentState() == CustomViewState::hover; }));
    auto* more = card->moreButton();
    ASSERT_TRUE(waitFor([&] { return more->isVisible(); }));
    // With no menu before the press, the one found afterwards must come from it.
    EXPECT_EQ(page->currentMoreMenu(), nullptr);

    pressAt(more, more->rect().center());
    ASSERT_TRUE(waitFor([&] { return page->currentMoreMenu() && page->currentMoreMenu()->isVisible(); }));
    auto* menu = page->currentMoreMenu();
    std::vector<std::string> items;
    // Hidden actions and separators are left out, so the list is what a user could read.
    // ElementsAre then checks the order too, and an extra entry fails.
    for (auto* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            items.push_back(action->text().toStdString());
    namespace More = Localizable::NowDevice::More;
    EXPECT_THAT(items, testing::ElementsAre(More::restart(), More::rename(), More::remove()));
    XvfbApplication::settle(300);
    screenshot(controller->window(), "nowdevice-more-menu-page.png");
    screenshot(menu, "nowdevice-more-menu.png");
    // The menu is closed here so that the window is not taken down with a pop-up still open.
    menu->close();
}

TEST_F(NowDeviceUnderXvfbTest, TheWakeButtonOfTheOfflineTelevisionSendsTheWakeUpAndCountsDown) {
    assemble();
    // Starting from the other computer makes the later change to the television the work of the
    // click, not of the window's first selection.
    select(kHomeDevice);
    // The television is chosen with a click on its row in the sidebar.
    ASSERT_TRUE(waitFor([&] { return sidebarRow("Living Room TV") != nullptr; }));
    auto* row = sidebarRow("Living Room TV");
    pressAt(row, row->rect().center());
    ASSERT_TRUE(waitFor([&] { return pageShows(kTV); }));
    auto page = nowPage();
    auto* card = page->desktopView();
    EXPECT_EQ(card->deviceInfo()->alias, "Living Room TV");
    EXPECT_EQ(card->deviceStatus(), DeviceLocalStatus::offline);
    auto* button = card->wakeOnLanButton();
    ASSERT_TRUE(waitFor([&] { return button->isVisible(); }));
    EXPECT_FALSE(button->ringShown());
    XvfbApplication::settle(300);
    screenshot(controller->window(), "nowdevice-offline.png");

    pressAt(button, button->rect().center());
    // Both signs are required because the ring may show before its text has arrived, and the text
    // is read straight after.
    ASSERT_TRUE(waitFor([&] { return button->ringShown() && !button->timeText().isEmpty(); }));
    EXPECT_EQ(button->timeText(), "01:59");
    ASSERT_TRUE(waitFor([&] { return !wakePushes.empty(); }));
    // The exact list also shows that one press causes one push, made of the recorded address and
    // hardware address.
    EXPECT_THAT(wakePushes, testing::ElementsAre("127.0.0.3 02:00:5e:10:00:05"));
    // The wake-up is kept in the shared data under the device's id, not only in the button.
    EXPECT_TRUE(SpiltHomeDeviceData::shared().wakeOnLanData.count(kTV));

    // The booting tip appears after a delay on the test clock, which real waiting does not move,
    // so the clock is advanced by that delay first.
    testLoop().advance(NowDeviceDesktopView::kBootingDelay);
    ASSERT_TRUE(waitFor([&] {
        return card->wakeOnLanTipsLabel()->label()->stringValue() ==
               QString::fromStdString(Localizable::NowDevice::WakeOnLan::booting());
    }));
    EXPECT_TRUE(card->wakeOnLanTipsLabel()->isVisible());
    EXPECT_TRUE(button->ringShown());
    // The clock has moved by now, so the countdown is checked as a range: 01:57 passes, 01:49 does
    // not. The ring must still be there, since the tip appears beside the countdown and does not
    // end it.
    EXPECT_TRUE(QRegularExpression("^01:5[0-9]$").match(button->timeText()).hasMatch())
        << button->timeText().toStdString();
    XvfbApplication::settle(300);
    screenshot(controller->window(), "nowdevice-waking.png");
}

} // namespace
