// The remote-help page on the tabbed home window under a private X server: a device's code and access password
// typed with real keys against DevService, the broker and a simulated device. Screenshots go to build/screenshots
// (or VELKOR_SCREENSHOT_DIR).

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/OnlineParameterManager.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/Home/View/RemoteHelp/ConnectOtherView.h"
#include "Module/Home/View/RemoteHelp/HomeRemoteViewController.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpInputTextField.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/ViewModel/ConnectOtherViewModel.h"
#include "Module/Home/ViewModel/HomeTabViewModel.h"
#include "Module/Home/Window/HomeWindow.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Platform/Reachability.h"
#include "Platform/fake/FakeKeychain.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"
#include "Resources/Localizable.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbApplication.h"
#include "tests/integration/SimDeviceFrames.h"

#include <QApplication>
#include <QDir>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gmock/gmock.h>

#ifndef VELKOR_BUILD_FOLDER
// Used when the build supplies no folder: screenshots then go to the current directory unless the
// environment variable names another place.
#define VELKOR_BUILD_FOLDER "."
#endif

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The simulated device joins under this id, and the access code is set on the same entry of the
// account, so the typed code leads to the device that answers.
constexpr char kDevice[] = "dev-win-01";
constexpr char kConnectId[] = "482913706";
// The field takes digits only, so the demo device is given a numeric access code here.
constexpr char kCode[] = "604219";

// Registered while the program's globals are initialised, so it is in place before the first test
// runs. The test framework takes ownership of the object, and the pointer only gives the
// initialiser a name.
[[maybe_unused]] testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new XvfbApplication(false));

// Fills the device page's place in the tabbed window with a page that ignores all calls, since
// these tests only use the remote-help page pushed above it.
class EmptyDevicePage final : public BaseViewController, public HomeDevicePage {
public:
    void setDelegate(std::weak_ptr<HomeDeviceViewControllerDelegate>) override {}
    void reloadData(const std::shared_ptr<DeviceModel>&, const DataResponse<DevicesResponse>&) override {}
    void refreshFileTransferView() override {}
    void removeFileTransGuideView() override {}
};

class RemoteHelpUnderXvfbTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        // The skip returns before anything is set up, and TearDown makes the same check, so it
        // never undoes what was not done.
        if (!XvfbApplication::application)
            GTEST_SKIP() << "no Xvfb";
        APIIntegrationTest::SetUp();
        signIn();
        // The network counts as reachable whatever the machine's own state is.
        Reachability::setProbe([] { return true; });
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        // A connection to the private server of the test's own, used to send the pointer and key
        // events.
        x11 = XOpenDisplay(XvfbApplication::xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);
        // The fake keychain goes in before the managers are reset, so that what they load
        // afterwards cannot come from the real one. The user id is set after the reset, which
        // would otherwise drop it.
        Keychain::setShared(keychain);
        KeyValueStorageManager::resetSharedForTesting();
        UserManager::resetSharedForTesting();
        UserManager::shared().userID.set(std::string("10001"));
        OnlineParameterManager::shared().onlineParameter.configures.reset();
        sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
            for (auto& device : account.devices)
                if (device.deviceId == kDevice)
                    device.connectCode = kCode;
        });

        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 960, 540, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        // A successful join() call only starts the work. The device's room has to exist before the
        // page tries to join it, so the state is waited for.
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));

        // The program's control-window list and factory, as the running program installs them.
        auto& environment = ConnectOtherViewModel::programEnvironment();
        // The list is returned by value at each call, so the page sees the control windows open at
        // that moment.
        environment.controlWindows = [this] { return entries; };
        environment.openControlWindow = [this](const ConnectDeviceInput& input) {
            auto* controller = new ControlDeviceWindowController();
            // Two records are kept of each window: a guarded pointer, which turns null if the
            // controller is destroyed, and an entry that the page searches for already open
            // devices. The input is set before the window is shown.
            windows.emplace_back(controller);
            entries.push_back(std::make_shared<ControlDeviceShellWindowController>(controller));
            controller->setFrameWindow(input);
            controller->showWindow();
        };
        assemble();
    }
    void TearDown() override {
        if (!XvfbApplication::application)
            return;
        // A controller may already be gone, or have no window left, so both are checked before
        // closing.
        for (const auto& window : windows)
            if (window && window->window())
                window->window()->close();
        // Lets the closing windows finish their events before the entries that refer to them are
        // dropped.
        settle();
        entries.clear();
        if (home)
            home->close();
        home.reset();
        stack.reset();
        tab.reset();
        remote.reset();
        // Both callbacks capture this fixture, while the environment is shared and outlives it.
        // Left in place, they would be called on a destroyed object by a later test.
        auto& environment = ConnectOtherViewModel::programEnvironment();
        environment.controlWindows = nullptr;
        environment.openControlWindow = nullptr;
        ControllerRoomManager::shared().signOut();
        if (device)
            device->leave();
        if (x11)
            XCloseDisplay(x11);
        // The user manager is reset while the fake keychain is still installed. Only then is the
        // fake removed, and the key-value storage is reset after that so it keeps nothing of this
        // test.
        UserManager::resetSharedForTesting();
        Keychain::setShared(nullptr);
        KeyValueStorageManager::resetSharedForTesting();
        Reachability::setProbe(nullptr);
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    // The tabbed home window with the remote-help page pushed on its stack.
    void assemble() {
        HomeTabViewController::Parts parts =
            HomeTabViewController::programParts([] { return std::make_shared<EmptyDevicePage>(); });
        // These two parts do nothing here, so the home tab adds no unread-count or network-info
        // requests of its own.
        parts.fetchUnreadCount = [](std::function<void(std::uint32_t)>) {};
        parts.uploadNetworkInfoForWakeOnLan = [] {};
        tab = std::make_shared<HomeTabViewController>(parts);
        stack = std::make_shared<NavigationControllerWithTitlebar>(tab);
        home = std::make_unique<HomeWindow>();
        home->setContentViewController(stack);
        home->move(0, 0);
        home->show();
        remote = std::make_shared<HomeRemoteViewController>();
        stack->pushViewController(remote, false);
        remote->viewDidAppear();
        home->activateWindow();
        settle();
    }

    static bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
        return XvfbApplication::waitFor(predicate, seconds);
    }
    static void settle(int milliseconds = 300) { XvfbApplication::settle(milliseconds); }
    void click(QWidget* widget) const { XvfbApplication::click(x11, widget); }
    void key(KeySym symbol) const { XvfbApplication::key(x11, symbol); }
    void type(const std::string& text) const { XvfbApplication::type(x11, text); }
    static void screenshot(QWidget* window, const QString& name) {
        const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR");
        const QString where = folder ? QString::fromLocal8Bit(folder) : QStringLiteral(VELKOR_BUILD_FOLDER);
        // A control window may have no widget to draw, and then no picture is taken and no folder
        // is made.
        if (!window)
            return;
        QDir().mkpath(where);
        window->grab().save(where + "/" + name);
    }
    // Counts over the whole request record, so a test that expects an exact number clears the
    // record first.
    static size_t joinsByCode() {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.path == "/api/v1/room/join/share/by_code" ? 1 : 0;
        return count;
    }
    ConnectOtherView& panel() { return remote->connectOtherView(); }

    Display* x11 = nullptr;
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<HomeTabViewController> tab;
    std::shared_ptr<NavigationControllerWithTitlebar> stack;
    std::unique_ptr<HomeWindow> home;
    std::shared_ptr<HomeRemoteViewController> remote;
    // Filled together by openControlWindow, so both being empty means that no control window was
    // ever opened.
    std::vector<QPointer<ControlDeviceWindowController>> windows;
    std::vector<std::shared_ptr<ControlWindowControllerRef>> entries;
};

TEST_F(RemoteHelpUnderXvfbTest, TypedCodeAndPasswordOpenTheDevicesPictureAndCloseThePage) {
    sharedDevService().hook().clearRequests();
    // The click gives the field the keyboard focus. Typed keys go to whichever widget holds it, so
    // each field is clicked before its text.
    click(panel().remoteIdInput());
    type(kConnectId);
    click(panel().remoteCodeInput());
    type(kCode);
    // The fields group digits in threes as they are typed: 482913706 reads "482 913 706" and
    // 604219 reads "604 219".
    ASSERT_EQ(panel().remoteIdInput()->text(), "482 913 706");
    ASSERT_EQ(panel().remoteCodeInput()->text(), "604 219");
    screenshot(home.get(), "remote-help-typed.png");

    // Return in the password field submits the form. The second attempt below uses the button, so
    // both ways are covered.
    key(XK_Return);
    // If no window opens, the message tells whether the join was ever sent and what error the page
    // showed.
    ASSERT_TRUE(waitFor([&] { return !windows.empty(); }))
        << "joins " << joinsByCode() << ", error " << panel().errorLabel()->stringValue().toStdString();
    auto* window = windows.front().data();
    ASSERT_TRUE(window);
    // The picture widget may not exist yet, or may exist without a frame, so both are checked
    // while the simulated device supplies frames.
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] {
        auto* metal = window->remoteFrameViewController().view()->findChild<MetalView*>();
        return metal && !metal->currentFrame().isNull();
    })));
    EXPECT_FALSE(home->isVisible());
    EXPECT_EQ(joinsByCode(), 1u);
    // The history keeps the code as displayed, with its spaces, while the connection below carries
    // the bare digits.
    EXPECT_THAT(UserManager::shared().deviceIdHistory.get(), ElementsAre("482 913 706"));
    ASSERT_TRUE(window->connectManager());
    EXPECT_EQ(window->connectManager()->connectID, kConnectId);
    settle();
    screenshot(window->window(), "remote-help-control-window.png");

    // The same code again, from a page shown anew: the open window is named, nothing is asked of the service.
    // The control window steps aside for the clicks.
    window->window()->move(1270, 790);
    // The first control window stays open and listed, which is what lets the new page recognise
    // the device.
    assemble();
    ASSERT_TRUE(home->isVisible());
    click(panel().remoteIdInput());
    type(kConnectId);
    click(panel().remoteCodeInput());
    type(kCode);
    click(panel().connectButton());
    // Ten seconds are enough here, as the answer comes from the list of open windows and needs no
    // request.
    ASSERT_TRUE(waitFor([&] { return panel().isShowingError(); }, 10));
    EXPECT_EQ(panel().errorLabel()->stringValue().toStdString(), Localizable::HomeView::RemoteHelp::connectExist());
    // The record was not cleared in between, so a count still at one proves that the second
    // attempt sent no join.
    EXPECT_EQ(joinsByCode(), 1u);
    EXPECT_EQ(windows.size(), 1u);
}

TEST_F(RemoteHelpUnderXvfbTest, AWrongPasswordShowsTheServicesMessageAndKeepsThePage) {
    click(panel().remoteIdInput());
    type(kConnectId);
    click(panel().remoteCodeInput());
    // Digits only, so the field accepts them, but not the device's code: the refusal must come
    // from the service and not from the field.
    type("111");
    click(panel().connectButton());
    ASSERT_TRUE(waitFor([&] { return panel().isShowingError(); }));
    // The text is the service's own message, shown as it came, not one of the page's localised
    // strings.
    EXPECT_EQ(panel().errorLabel()->stringValue(), "The pass code is incorrect");
    EXPECT_TRUE(home->isVisible());
    EXPECT_TRUE(windows.empty());
    // Only a successful connection is remembered. The history began empty with the fresh keychain,
    // so an entry here would come from the failed attempt.
    EXPECT_THAT(UserManager::shared().deviceIdHistory.get(), IsEmpty());
    settle();
    screenshot(home.get(), "remote-help-wrong-password.png");
}

} // namespace
