#include "tests/AppDelegate/ShellTestFixture.h"

#include <gmock/gmock.h>

namespace {

using WindowRegistry = ShellTest;

TEST_F(WindowRegistry, ListsACustomControllerOnceAndRemovesOnlyThatOne) {
    make();
    auto about = std::make_shared<FakeWindowController>(nullptr, "AboutAppWindowController");
    auto settings = std::make_shared<FakeWindowController>(nullptr, "AppSettingWindowController");
    delegate->addCustomWindowController(about);
    delegate->addCustomWindowController(about);
    delegate->addCustomWindowController(settings);
    EXPECT_EQ(delegate->customWindowControllers.size(), 2u);
    EXPECT_EQ(log.matching("添加窗口控制器到管理数组: AboutAppWindowController").size(), 1u);

    delegate->removeCustomWindowController(about.get());
    delegate->removeCustomWindowController(about.get());
    ASSERT_EQ(delegate->customWindowControllers.size(), 1u);
    EXPECT_EQ(delegate->customWindowControllers.front(), settings);
    EXPECT_EQ(log.matching("从管理数组中移除窗口控制器: AboutAppWindowController").size(), 1u);
}

TEST_F(WindowRegistry, OpenUserWindowsAreTheTypedListsOrAVisibleWindowThatIsNeitherMainNorSystem) {
    make();
    auto* main = app->addWindow("StartWindow");
    delegate->windowController = std::make_shared<FakeWindowController>(main);
    app->addWindow("NSStatusBarWindow");
    app->addWindow("NSToolTip");
    auto* floating = app->addWindow("NSPanel");
    floating->level_ = ShellWindow::kFloatingLevel;
    auto* hidden = app->addWindow("AboutWindow");
    hidden->visible = false;
    EXPECT_FALSE(delegate->hasOpenUserWindows());

    delegate->pasteFileProcessWindowController.push_back(nullptr);
    EXPECT_TRUE(delegate->hasOpenUserWindows());
    delegate->pasteFileProcessWindowController.clear();

    hidden->visible = true;
    EXPECT_TRUE(delegate->hasOpenUserWindows());
    floating->level_ = 0;
    hidden->visible = false;
    EXPECT_TRUE(delegate->hasOpenUserWindows());
}

TEST_F(WindowRegistry, SignOutClosesEveryUserWindowButLeavesSystemWindowsAndCallsBackOnceAllAreGone) {
    make();
    auto* main = app->addWindow("StartWindow");
    delegate->windowController = std::make_shared<FakeWindowController>(main);
    auto session = std::make_shared<FakeControlWindowController>(app->addWindow("ControlDeviceWindow"), "d1");
    auto transfer = std::make_shared<FakeFileWindowController>(app->addWindow("FileTransferWindow"), "d1");
    auto about = std::make_shared<FakeWindowController>(app->addWindow("AboutWindow"), "AboutAppWindowController");
    delegate->controlWindowController = {session, nullptr};
    delegate->fileWindowController = {transfer};
    delegate->addCustomWindowController(about);
    auto* tooltip = app->addWindow("NSToolTip");
    auto* menu = app->addWindow("NSMenuWindow");
    auto* invisible = app->addWindow("OrphanWindow");
    invisible->visible = false;

    int completions = 0;
    delegate->closeAllUserWindows([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(session->closed, 1);
    EXPECT_EQ(transfer->closed, 1);
    EXPECT_EQ(about->closed, 1);
    EXPECT_TRUE(delegate->controlWindowController.empty());
    EXPECT_TRUE(delegate->fileWindowController.empty());
    EXPECT_TRUE(delegate->customWindowControllers.empty());
    EXPECT_EQ(invisible->closed, 1);
    EXPECT_EQ(tooltip->closed, 0);
    EXPECT_EQ(menu->closed, 0);
    EXPECT_EQ(main->closed, 0);
    EXPECT_EQ(log.matching("登出时关闭窗口: OrphanWindow").size(), 1u);
    EXPECT_EQ(log.matching("所有用户窗口已关闭").size(), 1u);
}

TEST_F(WindowRegistry, SignOutWaitsForAStubbornWindowAtMostThirtyTimesThenCallsBackAnyway) {
    make();
    auto* stubborn = app->addWindow("SheetWindow");
    stubborn->refusesToClose = true;
    int completions = 0;
    delegate->closeAllUserWindows([&] { ++completions; });
    EXPECT_EQ(completions, 0);
    // Checks run 0.1 s apart: the thirtieth re-check, about 3 s on, gives up.
    testLoop().advance(2.85);
    EXPECT_EQ(completions, 0);
    testLoop().advance(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(log.matching("关闭用户窗口超时，但仍执行回调").size(), 1u);

    // A window that goes away while being waited for ends the wait at the next check.
    stubborn->refusesToClose = false;
    stubborn->visible = true;
    auto* slow = stubborn;
    slow->refusesToClose = true;
    delegate->closeAllUserWindows([&] { ++completions; });
    testLoop().advance(0.45);
    slow->visible = false;
    EXPECT_EQ(completions, 1);
    testLoop().advance(0.1);
    EXPECT_EQ(completions, 2);
}

TEST_F(WindowRegistry, ShowingWindowsPrefersSessionsThenTransfersThenTheMainWindow) {
    make();
    auto main = std::make_shared<FakeWindowController>(app->addWindow("StartWindow"));
    delegate->windowController = main;
    auto sessionA = std::make_shared<FakeControlWindowController>(app->addWindow("ControlDeviceWindow"), "a");
    auto sessionB = std::make_shared<FakeControlWindowController>(app->addWindow("ControlDeviceWindow"), "b");
    auto transfer = std::make_shared<FakeFileWindowController>(app->addWindow("FileTransferWindow"), "a");
    delegate->controlWindowController = {sessionA, nullptr, sessionB};
    delegate->fileWindowController = {transfer};
    delegate->startUp = true;
    app->policy = ActivationPolicy::accessory;

    delegate->showWindows(false);
    EXPECT_EQ(sessionA->shown, 1);
    EXPECT_EQ(sessionB->shown, 1);
    EXPECT_EQ(transfer->shown, 1);
    EXPECT_EQ(main->shown, 0);
    EXPECT_EQ(app->broughtForward.size(), 3u);
    EXPECT_FALSE(delegate->startUp);
    EXPECT_EQ(app->policy, ActivationPolicy::regular);
    EXPECT_EQ(app->activations, 1);

    delegate->showWindows(true);
    EXPECT_EQ(main->shown, 1);
    EXPECT_EQ(sessionA->shown, 1);

    delegate->controlWindowController.clear();
    delegate->showWindows(false);
    EXPECT_EQ(transfer->shown, 2);
    EXPECT_EQ(main->shown, 1);

    delegate->fileWindowController.clear();
    delegate->showWindows(false);
    EXPECT_EQ(main->shown, 2);
}

TEST_F(WindowRegistry, ANewRootWindowReplacesAndClosesThePreviousOne) {
    make();
    EXPECT_EQ(delegate->mainWindow(), nullptr);
    delegate->setupRootWindow(false);
    auto first = rootControllers.at(0);
    EXPECT_EQ(delegate->windowController, first);
    EXPECT_EQ(first->shown, 0);

    delegate->setupRootWindow(true);
    auto second = rootControllers.at(1);
    EXPECT_EQ(first->closed, 1);
    EXPECT_EQ(delegate->windowController, second);
    EXPECT_EQ(second->shown, 1);
    EXPECT_TRUE(delegate->mainWindow()->isKeyWindow());
}

TEST_F(WindowRegistry, TheHomeWindowIsTheRootWhileATokenIsStoredAndTheBuildHasOne) {
    int homes = 0;
    services.makeHomeWindowController = [&] {
        ++homes;
        return std::make_shared<FakeWindowController>(app->addWindow("SpiltHomeWindow", ManagedWindowKind::home),
                                                      "SplitHomeWindowController");
    };
    make().setupRootWindow(false);
    EXPECT_EQ(homes, 0);
    EXPECT_EQ(delegate->windowController->typeName(), "StartWindowController");

    user->token.set("token");
    delegate->setupRootWindow(false);
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(delegate->windowController->typeName(), "SplitHomeWindowController");
}

} // namespace

TEST_F(WindowRegistry, ClosingADevicesControlWindowClosesOnlyTheFirstWithThatSession) {
    make();
    auto add = [&](std::optional<std::string> device, bool connected) {
        auto controller = std::make_shared<FakeControlWindowController>(
            app->addWindow("ControlDeviceWindow", ManagedWindowKind::control), std::move(device));
        controller->connectManager = connected;
        delegate->controlWindowController.push_back(controller);
        return controller;
    };
    const auto noSession = add("dev-1", false);
    const auto noDevice = add(std::nullopt, true);
    const auto other = add("dev-2", true);
    const auto first = add("dev-1", true);
    const auto second = add("dev-1", true);
    delegate->controlWindowController.insert(delegate->controlWindowController.begin(), nullptr);

    EXPECT_TRUE(delegate->closeControlWindow("dev-1"));
    EXPECT_EQ(first->closed, 1);
    for (const auto& untouched : {noSession, noDevice, other, second})
        EXPECT_EQ(untouched->closed, 0);
    EXPECT_FALSE(delegate->closeControlWindow("dev-9"));
}
