// The home window among the windows the tray's reopen rules count: the home window as the program's delegate and
// wiring make it and a control window opened the program's way, on a private X server against DevService and a
// simulated device.

#include "AppDelegate/SplitHomeProgramWiring.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/Window/SplitHomeShellWindowController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Platform/Clock.h"
#include "Platform/Keychain.h"
#include "Platform/fake/FakeKeychain.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"

namespace {

class SpiltHomeDockUnderXvfbTest : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Windows that earlier tests closed are gone, as the program's event loop would have deleted them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Keychain::setShared(std::make_shared<FakeKeychain>());
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        UserManager::shared().userID.set("10001");
        UserManager::shared().token.set("demo-token");
        // The delegate as main() makes it, with the home window's services, and the application telling it of
        // its windows.
        AppDelegateServices services;
        services.userManager = &UserManager::shared();
        services.keyValueStorage = &KeyValueStorageManager::shared();
        SplitHomeProgramWiring::installServices(services);
        AppDelegate::setShared(nullptr);
        delegate = std::make_shared<AppDelegate>(shell, services);
        AppDelegate::setShared(delegate);
        SplitHomeProgramWiring::connect(delegate);
        ControlDeviceProgramWiring::connect(delegate);
        shell->setDelegate(delegate);
    }
    void TearDown() override {
        HomeDesktopUnderXvfbTest::TearDown();
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        Keychain::setShared(nullptr);
    }
    void closeWindows() override {
        if (auto* root = home())
            root->closeHomeConnection();
        if (delegate)
            delegate->windowController.reset();
    }

    [[nodiscard]] SplitHomeShellWindowController* home() const {
        return delegate ? dynamic_cast<SplitHomeShellWindowController*>(delegate->windowController.get()) : nullptr;
    }
    // A click on the tray icon, as the program's tray item answers it.
    void clickTrayIcon() { delegate->applicationShouldHandleReopen(shell->hasVisibleWindows()); }
};

TEST_F(SpiltHomeDockUnderXvfbTest, TheReopenBringsTheHomeWindowForwardAndItsTimesAreKept) {
    delegate->setupRootWindow(true);
    ASSERT_TRUE(home() && home()->home());
    BaseWindow* homeWindow = home()->home()->window();
    ASSERT_TRUE(waitFor([&] { return homeWindow->isVisible(); }));
    auto* control = openControlWindowTo(kHomeDevice);
    ASSERT_NE(control, nullptr);
    control->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return control->window()->isActiveWindow(); }));

    // Both windows visible, the control window key: the home window comes forward and becomes key.
    testLoop().advance(1);
    const double reopenedAt = Clock::current().wallTime();
    clickTrayIcon();
    EXPECT_TRUE(waitFor([&] { return homeWindow->isActiveWindow(); }, 10));
    testLoop().advance(1);
    EXPECT_EQ(homeWindow->activeTime() - reopenedAt, 0);

    // Its miniaturizing is stamped when it happens, not when first asked.
    const double miniaturizedAt = Clock::current().wallTime();
    homeWindow->showMinimized();
    ASSERT_TRUE(waitFor([&] { return homeWindow->isMinimized(); }));
    XvfbApplication::settle();
    testLoop().advance(1);
    EXPECT_EQ(homeWindow->minimizedTime() - miniaturizedAt, 0);
}

} // namespace
