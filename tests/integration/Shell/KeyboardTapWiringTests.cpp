// The program's keyboard tap and its control windows, wired as the program wires them (ControlDeviceProgramWiring),
// on a private X server against DevService and a simulated device: the tap's keys go to the key control window's
// session, and the tap stays while any control window is listed.
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionViewModel.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Platform/KeyboardTap.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"

namespace {

class RecordingTap final : public KeyboardTap {
public:
    bool create() override { return true; }
    bool enable() override {
        enabled = true;
        return true;
    }
    void disable() override { enabled = false; }
    bool isEnabled() const override { return enabled; }
    void requestPermission() override {}
    std::optional<bool> capsLockOn() const override { return std::nullopt; }
    bool enabled = false;
};

class KeyboardTapWiring : public HomeDesktopUnderXvfbTest {
protected:
    void TearDown() override {
        HomeDesktopUnderXvfbTest::TearDown();
        ControlEventManager::setKeyboardTap(nullptr);
    }
    void closeWindows() override {
        if (home && home->contentVC()->homeConnectViewModel())
            home->contentVC()->homeConnectViewModel()->closeAll();
        home.reset();
    }

    // Studio PC's desktop, opened from the old home window's card as a user opens it.
    ControlDeviceWindowController* openStudioPC() {
        home = std::make_unique<SplitHomeWindowController>();
        home->window()->move(0, 0);
        home->window()->show();
        EXPECT_TRUE(
            waitFor([&] { return home->contentVC()->homeConnectionState() == SpiltHomeConnectionState::normal; }));
        EXPECT_TRUE(waitFor([&] {
            auto page = std::dynamic_pointer_cast<NowDeviceController>(home->contentVC()->contentItem());
            return page && page->desktopView() && page->desktopView()->deviceInfo() &&
                   page->desktopView()->deviceInfo()->deviceID == kHomeDevice && page->desktopView()->isVisible();
        }));
        auto page = std::dynamic_pointer_cast<NowDeviceController>(home->contentVC()->contentItem());
        auto* hover = page->desktopView()->hoverView();
        XvfbApplication::settle(300);
        pressAt(hover, QPoint(hover->width() / 2, hover->height() / 3));
        EXPECT_TRUE(waitFor([&] { return session() != nullptr; }));
        auto* window = session();
        if (window) {
            EXPECT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(window); })));
        }
        return window;
    }

    std::unique_ptr<SplitHomeWindowController> home;
};

using Type = ControlEventManager::TapEvent::Type;
// "A", as the tap reports it.
constexpr ControlEventManager::TapEvent kKeyA{Type::keyDown, 0, 0};

TEST_F(KeyboardTapWiring, TheTapsKeysGoToTheKeyControlWindowOnly) {
    EXPECT_FALSE(ControlEventManager::handleKeyboardEvent(kKeyA));
    auto* window = openStudioPC();
    ASSERT_NE(window, nullptr);
    // The tap road: the desktop's own shortcuts go to the device too.
    window->controlEventManager().setTriggerLocalCombineKey(false);

    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
    EXPECT_TRUE(ControlEventManager::handleKeyboardEvent(kKeyA));

    // Another window in front: the tap lets the key through.
    home->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return home->window()->isActiveWindow(); }));
    EXPECT_FALSE(ControlEventManager::handleKeyboardEvent(kKeyA));
}

TEST_F(KeyboardTapWiring, TheTapStaysWhileAControlWindowIsListed) {
    auto tap = std::make_shared<RecordingTap>();
    ControlEventManager::setKeyboardTap(tap);
    auto* window = openStudioPC();
    ASSERT_NE(window, nullptr);
    window->controlEventManager().startKeyboardListen();
    ASSERT_TRUE(tap->enabled);

    window->controlEventManager().stopKeyboardListen();
    EXPECT_TRUE(tap->enabled);

    window->window()->close();
    ASSERT_TRUE(waitFor([&] { return delegate->controlWindowController.empty(); }));
    EXPECT_FALSE(tap->enabled);
}

} // namespace
