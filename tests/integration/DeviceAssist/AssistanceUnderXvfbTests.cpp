// The assistance page under a private X server, typed into and clicked with XTest, against DevService, the broker
// and a simulated device reached by its access code. Screenshots go to VELKOR_SCREENSHOT_DIR when it is set.

#include "AppDelegate/InterfaceProgramWiring.h"
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/Assistance/View/AssistanceHistoryView.h"
#include "Module/Assistance/View/AssistanceHistoryViewCell.h"
#include "Module/Assistance/View/AssistanceTextField.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/DeviceAssist/Manager/AssistanceHistoryManager.h"
#include "Module/DeviceAssist/View/DeviceAssistView.h"
#include "Module/DeviceAssist/ViewController/DeviceAssistViewController.h"
#include "Platform/Reachability.h"
#include "Platform/fake/FakeKeychain.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/Popover.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbApplication.h"
#include "tests/integration/SimDeviceFrames.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gmock/gmock.h>

namespace {

constexpr char kDevice[] = "dev-win-01";
constexpr char kConnectId[] = "482913706";
constexpr char kCode[] = "k7q2m9x4";

[[maybe_unused]] testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new XvfbApplication(false));

class AssistanceUnderXvfbTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        if (!XvfbApplication::application)
            GTEST_SKIP() << "no Xvfb";
        APIIntegrationTest::SetUp();
        signIn();
        Reachability::setProbe([] { return true; });
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        x11 = XOpenDisplay(XvfbApplication::xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);
        Keychain::setShared(keychain);
        KeyValueStorageManager::resetSharedForTesting();
        UserManager::shared().userID.set(std::string("10001"));
        KeyValueStorageManager::shared().showAssistanceGuide.set(true);

        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 960, 540, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));

        // The program's control-window factory, as the running program installs it.
        auto& environment = DeviceAssistViewModel::programEnvironment();
        environment.focusControlWindow = [this](const std::string& id) {
            for (const auto& window : windows)
                if (window && window->connectManager() && window->connectManager()->deviceId == id) {
                    window->showWindow();
                    ++focused;
                    return true;
                }
            return false;
        };
        environment.openControlWindow = [this](const ConnectDeviceInput& input) {
            auto* controller = new ControlDeviceWindowController();
            windows.emplace_back(controller);
            inputs.push_back(input);
            controller->setFrameWindow(input);
            controller->showWindow();
        };

        page = std::make_shared<DeviceAssistViewController>();
        page->view()->resize(681, 632);
        page->view()->move(0, 0);
        page->viewWillAppear();
        page->view()->show();
        page->viewDidAppear();
        page->view()->activateWindow();
        settle();
    }
    void TearDown() override {
        if (!XvfbApplication::application)
            return;
        for (const auto& window : windows)
            if (window && window->window())
                window->window()->close();
        settle();
        for (const auto& window : windows)
            delete window.data();
        page.reset();
        DeviceAssistViewModel::programEnvironment() = {};
        ControllerRoomManager::shared().signOut();
        if (device)
            device->leave();
        if (x11)
            XCloseDisplay(x11);
        Keychain::setShared(nullptr);
        KeyValueStorageManager::resetSharedForTesting();
        Reachability::setProbe(nullptr);
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    static bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
        return XvfbApplication::waitFor(predicate, seconds);
    }
    static void settle(int milliseconds = 300) { XvfbApplication::settle(milliseconds); }
    void click(QWidget* widget) const { XvfbApplication::click(x11, widget); }
    void key(KeySym symbol) {
        const KeyCode code = XKeysymToKeycode(x11, symbol);
        XTestFakeKeyEvent(x11, code, True, CurrentTime);
        XTestFakeKeyEvent(x11, code, False, CurrentTime);
        XFlush(x11);
    }
    void type(const std::string& text) {
        for (char c : text)
            key(XStringToKeysym(std::string(1, c).c_str()));
        settle(200);
    }
    void screenshot(QWidget* window, const QString& name) {
        const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR");
        if (!folder || !window)
            return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        window->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    static size_t joinsByCode() {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.path == "/api/v1/room/join/share/by_code" ? 1 : 0;
        return count;
    }
    DeviceAssistView& view() const { return *page->deviceAssistView(); }

    Display* x11 = nullptr;
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<DeviceAssistViewController> page;
    std::vector<QPointer<ControlDeviceWindowController>> windows;
    std::vector<ConnectDeviceInput> inputs;
    int focused = 0;
};

// Escape in either field, with the program's editing keys installed on every field: the field keeps the keyboard,
// and the digits typed after it arrive there.
TEST_F(AssistanceUnderXvfbTest, EscapeInAFieldKeepsTheKeysInThatField) {
    InterfaceProgramWiring::install(*XvfbApplication::application);
    for (AssistanceTextField* field : {view().deviceIdTextField(), view().deviceCodeTextField()}) {
        SCOPED_TRACE(field->objectName().toStdString());
        click(field);
        ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
        field->clear();
        int focusChanges = 0;
        QObject watch;
        QObject::connect(qApp, &QApplication::focusChanged, &watch, [&] { ++focusChanges; });
        key(XK_Escape);
        settle();
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(focusChanges, 0);
        type("12");
        EXPECT_EQ(field->text(), "12");
    }
}

// The one-time tip shows under the id field without taking the keyboard: what is typed still reaches the field that
// has the focus, while the tip stays up.
TEST_F(AssistanceUnderXvfbTest, TheTipLeavesTheKeysWithThePage) {
    click(view().deviceIdTextField());
    ASSERT_TRUE(waitFor([&] { return view().deviceIdTextField()->hasFocus(); }));
    KeyValueStorageManager::shared().showAssistanceGuide.set(false);
    page->viewDidAppear();
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (dynamic_cast<Ruvane::Popover*>(top) && top->isVisible())
                return true;
        return false;
    }));
    settle();
    type("12");
    EXPECT_EQ(view().deviceIdTextField()->text(), "12");
    EXPECT_TRUE(view().deviceIdTextField()->hasFocus());
    EXPECT_FALSE(KeyValueStorageManager::shared().showAssistanceGuide.get()) << "the tip closed";
}

TEST_F(AssistanceUnderXvfbTest, ReturnOnTheFormOpensTheAssistWindowOnceAndTheHistoryOffersThePartner) {
    sharedDevService().hook().clearRequests();
    click(view().deviceIdTextField());
    type(kConnectId);
    click(view().deviceCodeTextField());
    type(kCode);
    ASSERT_EQ(view().deviceCodeTextField()->text(), "K7Q2M9X4");
    ASSERT_TRUE(view().connectButton()->isEnabled());
    screenshot(page->view()->window(), QStringLiteral("assistance-form"));

    bool sawSpinner = false;
    key(XK_Return);
    key(XK_Return);
    ASSERT_TRUE(waitFor([&] {
        sawSpinner = sawSpinner || view().isConnect();
        return !windows.empty();
    }));
    EXPECT_TRUE(sawSpinner);
    ASSERT_TRUE(windows.front());
    auto* window = windows.front().data();
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] {
        auto* metal = window->remoteFrameViewController().view()->findChild<MetalView*>();
        return metal && !metal->currentFrame().isNull();
    })));
    EXPECT_EQ(joinsByCode(), 1u);
    EXPECT_EQ(windows.size(), 1u);
    EXPECT_EQ(inputs.front().connectType, ControllerConnectRoomType::assist);
    EXPECT_EQ(inputs.front().enterSource, EnterSourceType::assistance);
    settle();
    screenshot(window->window(), QStringLiteral("assistance-control-window"));

    // The partner is offered again, its code filled back in. The control window steps aside for the clicks.
    window->window()->move(720, 0);
    page->view()->raise();
    page->view()->activateWindow();
    settle();
    click(view().clearDeviceIdButton());
    EXPECT_EQ(view().deviceCodeTextField()->text(), "");
    ASSERT_FALSE(view().historyButton()->isHidden());
    click(view().historyButton());
    ASSERT_TRUE(view().historyView()->isVisible());
    ASSERT_EQ(view().historyView()->rows().size(), 1u);
    screenshot(page->view()->window(), QStringLiteral("assistance-history"));
    click(view().historyView()->rows().front());
    EXPECT_EQ(view().deviceIdTextField()->text(), kConnectId);
    EXPECT_EQ(view().deviceCodeTextField()->text(), "K7Q2M9X4");

    // The open id only brings its window forward.
    click(view().deviceCodeTextField());
    key(XK_Return);
    ASSERT_TRUE(waitFor([&] { return focused > 0; }));
    EXPECT_EQ(windows.size(), 1u);
    EXPECT_EQ(joinsByCode(), 1u);
}

} // namespace
