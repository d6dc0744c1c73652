/*
 * Checks the dock menu and the handling of a reopen against fake windows. The fixture makes a
 * delegate with a home window; tests then add sessions and file transfers to the delegate's lists,
 * choose the key window and build the menu or ask for a reopen. What happened is read back from
 * the fakes: the application's key window, its policy and its list of restored windows, and the
 * screens a session was switched to. Menu items are found by position, so their order is part of
 * what is tested.
 */
#include "tests/AppDelegate/ShellTestFixture.h"

#include <gmock/gmock.h>

namespace {

// Separators become "-", so a list of titles also shows where the menu is divided.
std::vector<std::string> titles(const Menu& menu) {
    std::vector<std::string> all;
    for (const auto& item : menu.items)
        all.push_back(item.isSeparator ? "-" : item.title);
    return all;
}

std::vector<bool> checks(const Menu& menu) {
    std::vector<bool> all;
    for (const auto& item : menu.items)
        all.push_back(item.checked);
    return all;
}

class Dock : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The lambda reads the member at each call, so a test can fill in bound after SetUp and
        // still have the menu see it.
        services.boundDevices = [this] { return bound; };
        make();
        main = std::make_shared<FakeWindowController>(app->addWindow("SpiltHomeWindow", ManagedWindowKind::home));
        delegate->windowController = main;
    }

    // Appends to the delegate's list, so the order of the calls is the order in which the sessions
    // were opened. The returned controller is shared with the delegate, which lets a test change
    // it afterwards.
    std::shared_ptr<FakeControlWindowController> session(const std::string& device, std::vector<DockScreen> screens,
                                                         int32_t current) {
        auto controller = std::make_shared<FakeControlWindowController>(
            app->addWindow("ControlDeviceWindow", ManagedWindowKind::control), device);
        controller->tabModel.cells = std::move(screens);
        controller->tabModel.current = current;
        delegate->controlWindowController.push_back(controller);
        return controller;
    }
    std::shared_ptr<FakeFileWindowController> transfer(const std::string& device) {
        auto controller = std::make_shared<FakeFileWindowController>(
            app->addWindow("FileTransferWindow", ManagedWindowKind::fileTransfer), device);
        delegate->fileWindowController.push_back(controller);
        return controller;
    }

    // The third title is "ignored" because the menu must show the localized super screen title in
    // its place.
    static std::vector<DockScreen> threeScreens() {
        return {{1, DockScreen::Type::physics, "Display 1"},
                {2, DockScreen::Type::virtualScreen, "Virtual"},
                {3, DockScreen::Type::super, "ignored"}};
    }

    std::vector<std::pair<std::string, std::string>> bound;
    std::shared_ptr<FakeWindowController> main;
};

TEST_F(Dock, WithoutSessionsTheMenuOffersOnlyTheMainWindow) {
    auto menu = delegate->applicationDockMenu();
    EXPECT_THAT(titles(*menu), testing::ElementsAre(Localizable::dorvaneName()));
    EXPECT_EQ(menu->items[0].action, "showMainWindow");
}

TEST_F(Dock, OneDeviceListsItsFileTransferThenEveryScreenDirectly) {
    auto control = session("d1", threeScreens(), 2);
    transfer("d1");
    // A screen is checked only while its session's window is key. Screen 2 is current here, and
    // with the main window at 0, file transfer at 1 and "Display 1" at 2, the check falls on item
    // 3.
    app->key = control->window();
    auto menu = delegate->applicationDockMenu();

    EXPECT_THAT(titles(*menu),
                testing::ElementsAre(Localizable::dorvaneName(), Localizable::NowDevice::Wallpaper::filetransfer(),
                                     "Display 1", "Virtual", Localizable::Screen::SuperScreen::title()));
    EXPECT_THAT(checks(*menu), testing::ElementsAre(false, false, false, true, false));
    const auto* screen = std::any_cast<DockRepresentObjectModel>(&menu->items[3].representedObject);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->deviceId, "d1");
    EXPECT_EQ(screen->screenId, 2);
    EXPECT_EQ(screen->type, DockRepresentObjectModel::Type::screen);
}

TEST_F(Dock, TheMainWindowBeingKeyChecksOnlyItsItem) {
    // Screen 1 is current in this session, yet it gets no check, because the session's window is
    // not the key one.
    session("d1", threeScreens(), 1);
    app->key = main->window();
    auto menu = delegate->applicationDockMenu();
    EXPECT_THAT(checks(*menu), testing::ElementsAre(true, false, false, false));
}

TEST_F(Dock, SeveralDevicesAreGroupedInTheBoundOrderAndUnboundOnesLeftOut) {
    // The bound list puts d2 first although the d1 session is opened first, so the expected
    // "Studio", "Office" can only follow the bound order. The device "shared" is not in the list
    // and gets no group.
    bound = {{"d2", "Studio"}, {"d1", "Office"}};
    session("d1", threeScreens(), 1);
    session("shared", threeScreens(), 1);
    transfer("d2");
    auto menu = delegate->applicationDockMenu();

    EXPECT_THAT(titles(*menu), testing::ElementsAre(Localizable::dorvaneName(), "Studio", "Office"));
    ASSERT_NE(menu->items[1].submenu, nullptr);
    EXPECT_THAT(titles(*menu->items[1].submenu),
                testing::ElementsAre(Localizable::NowDevice::Wallpaper::filetransfer()));
    // Each group holds only what its own device has open: three screens for d1, and one file
    // transfer for d2 above.
    EXPECT_EQ(menu->items[2].submenu->items.size(), 3u);
    // A group's heading only opens its submenu, so it carries no action.
    EXPECT_TRUE(menu->items[1].action.empty());
}

// Four kinds of entry must be passed over: an empty device id, a session without its connect
// manager, and a null controller in either list. The single item left is the main window.
TEST_F(Dock, EntriesWithoutDeviceOrConnectionAreLeftOut) {
    session("", threeScreens(), 1);
    auto early = session("d1", threeScreens(), 1);
    early->connectManager = false;
    delegate->controlWindowController.push_back(nullptr);
    delegate->fileWindowController.push_back(nullptr);
    EXPECT_EQ(delegate->applicationDockMenu()->items.size(), 1u);
}

TEST_F(Dock, ChoosingAScreenBringsItsWindowForwardAndSwitchesTheSession) {
    auto control = session("d1", threeScreens(), 1);
    // Starting as an accessory shows that choosing a screen also makes the application a regular
    // one again.
    app->policy = ActivationPolicy::accessory;
    auto menu = delegate->applicationDockMenu();
    // Without a file transfer the screens start at item 1, so item 2 is "Virtual" with screen id
    // 2, the id expected in switched below.
    const auto& virtualScreen = menu->items[2];
    virtualScreen.perform(virtualScreen);

    EXPECT_EQ(app->policy, ActivationPolicy::regular);
    EXPECT_EQ(app->key, control->window());
    EXPECT_THAT(control->tabModel.switched, testing::ElementsAre(2));

    // The screen already shown is not switched again.
    delegate->applicationDockMenu()->items[2].perform(delegate->applicationDockMenu()->items[2]);
    EXPECT_EQ(control->tabModel.switched.size(), 1u);
}

TEST_F(Dock, ChoosingFileTransferBringsThatDevicesWindowForward) {
    transfer("d1");
    // Two transfers belong to the same device; the menu item must bring forward the first in the
    // list and leave this one alone.
    auto other = transfer("d1");
    auto menu = delegate->applicationDockMenu();
    menu->items[1].perform(menu->items[1]);
    EXPECT_EQ(app->key, delegate->fileWindowController[0]->window());
    EXPECT_EQ(other->shown, 0);

    // The represented object is a string where a DockRepresentObjectModel is expected. Both click
    // handlers have to return without acting on it; nothing more is asserted.
    MenuItem stray;
    stray.representedObject = std::string("not a dock item");
    delegate->dock().clickDeviceFileTransferMenuItem(stray);
    delegate->dock().clickDeviceScreenMenuItem(stray);
}

TEST_F(Dock, ReopenWithoutVisibleWindowsRunsTheUpdateCheckAndAnswersTrue) {
    // The reply is queued before the reopen because the update check takes its answer from this
    // queue. The main window is shown only once the loop has run and delivered it.
    updateReplies.push_back(serviceError(1151));
    EXPECT_TRUE(delegate->applicationShouldHandleReopen(false));
    EXPECT_EQ(updateCheckTimes.size(), 1u);
    // With visible windows the answer is false and no further update check starts, so the count
    // stays at one.
    EXPECT_FALSE(delegate->applicationShouldHandleReopen(true));
    EXPECT_EQ(updateCheckTimes.size(), 1u);
    EXPECT_EQ(log.matching("Handle Reopen hasVisibleWindows : false").size(), 1u);
    testLoop().drain();
    EXPECT_EQ(main->shown, 1);
}

TEST_F(Dock, ReopenWithTheMainWindowAndAKeySessionBringsTheMainWindowForwardAndBackAgain) {
    auto control = session("d1", threeScreens(), 1);
    app->key = control->window();
    // Nothing but the key window changes between the two calls, so a repeated reopen moves back
    // and forth between the main window and the session.
    delegate->applicationShouldHandleReopen(true);
    EXPECT_EQ(app->key, main->window());
    delegate->applicationShouldHandleReopen(true);
    EXPECT_EQ(app->key, control->window());
}

TEST_F(Dock, ReopenWithAMiniaturizedMainWindowAndTwoVisibleSessionsRestoresTheMainWindow) {
    session("d1", threeScreens(), 1);
    auto second = session("d2", threeScreens(), 1);
    // Two session windows are still visible, but the miniaturized main window is the one to come
    // back, and it comes back alone.
    static_cast<FakeWindow*>(main->window())->miniaturized = true;
    app->key = second->window();
    delegate->applicationShouldHandleReopen(true);
    EXPECT_THAT(app->restored, testing::ElementsAre(main->window()));
}

TEST_F(Dock, ReopenWithEverythingMiniaturizedRestoresTheNewestThenTheMainWindow) {
    auto first = session("d1", threeScreens(), 1);
    auto second = session("d2", threeScreens(), 1);
    auto* mainWindow = static_cast<FakeWindow*>(main->window());
    for (auto* window :
         {mainWindow, static_cast<FakeWindow*>(first->window()), static_cast<FakeWindow*>(second->window())})
        window->miniaturized = true;
    // Moving the clock between the notifications gives each window its own time: main at 1 second,
    // first at 2, second at 3. Without the steps the newest could not be told apart.
    testLoop().advance(1);
    delegate->dock().windowDidMiniaturize(*mainWindow);
    testLoop().advance(1);
    delegate->dock().windowDidMiniaturize(*first->window());
    testLoop().advance(1);
    delegate->dock().windowDidMiniaturize(*second->window());

    delegate->applicationShouldHandleReopen(true);
    EXPECT_THAT(app->restored, testing::ElementsAre(second->window(), mainWindow));

    // With the main window miniaturized last, the one before it comes back first, then the main window.
    app->restored.clear();
    // The flags are set again so that the second reopen also starts with everything miniaturized.
    // The times of the two sessions are kept from before; only the main window gets a newer one.
    for (auto* window :
         {mainWindow, static_cast<FakeWindow*>(first->window()), static_cast<FakeWindow*>(second->window())})
        window->miniaturized = true;
    testLoop().advance(1);
    delegate->dock().windowDidMiniaturize(*mainWindow);
    delegate->applicationShouldHandleReopen(true);
    EXPECT_THAT(app->restored, testing::ElementsAre(second->window(), mainWindow));
}

TEST_F(Dock, ReopenWithOnlyTheSignInWindowRestoresIt) {
    auto start = std::make_shared<FakeWindowController>(app->addWindow("StartWindow"));
    // Replaces the home window of the fixture as the delegate's window controller, which is the
    // state before anyone has signed in.
    delegate->windowController = start;
    delegate->applicationShouldHandleReopen(true);
    EXPECT_THAT(app->restored, testing::ElementsAre(start->window()));
}

TEST_F(Dock, ReopenWithTwoWindowsAndOneMiniaturizedSessionRestoresItAndTheMainWindowUnlessMainIsKeyAlready) {
    auto control = session("d1", threeScreens(), 1);
    static_cast<FakeWindow*>(control->window())->miniaturized = true;
    app->key = main->window();
    delegate->applicationShouldHandleReopen(true);
    EXPECT_THAT(app->restored, testing::ElementsAre(control->window()));

    app->restored.clear();
    static_cast<FakeWindow*>(control->window())->miniaturized = true;
    app->key = main->window();
    // The same windows as in the first half, with this flag as the one difference: now the main
    // window is restored as well, although it is already key.
    delegate->dock().isAppFromBackgroundToFront = true;
    delegate->applicationShouldHandleReopen(true);
    EXPECT_THAT(app->restored, testing::ElementsAre(control->window(), main->window()));
}

TEST_F(Dock, OnlyManagedWindowsRecordTheirTimes) {
    // Added without a managed kind, so becoming key must leave its time unset, while the home
    // window gets the current wall time.
    auto* other = app->addWindow("AboutWindow");
    testLoop().advance(5);
    delegate->dock().windowDidBecomeKeyWindow(*other);
    EXPECT_FALSE(other->active);
    delegate->dock().windowDidBecomeKeyWindow(*main->window());
    EXPECT_EQ(static_cast<FakeWindow*>(main->window())->active, Clock::current().wallTime());
}

} // namespace
