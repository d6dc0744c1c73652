#include "AppDelegate/AppMenu.h"
#include "tests/AppDelegate/ShellTestFixture.h"

#include <gmock/gmock.h>

namespace {

class MainMenu : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        make().setupMainMenu();
        ASSERT_NE(mainMenu, nullptr);
    }
    Menu& applicationMenu() { return *mainMenu->items.at(0).submenu; }
    Menu& windowMenu() { return *mainMenu->items.at(1).submenu; }
    const MenuItem& item(Menu& menu, const std::string& action) {
        for (const auto& entry : menu.items)
            if (entry.action == action)
                return entry;
        throw std::logic_error("no item " + action);
    }
};

TEST_F(MainMenu, HasTheApplicationMenuAndTheWindowMenuWithTheirShortcuts) {
    ASSERT_EQ(mainMenu->items.size(), 2u);
    EXPECT_EQ(mainMenu->items[0].title, Localizable::dorvane());
    EXPECT_EQ(applicationMenu().title, Localizable::dorvaneName());
    struct Expected {
        std::string action;
        std::string key;
        unsigned modifiers;
    };
    const Expected shortcuts[] = {
        {"goSetting", ",", menuModifierCommand},
        {"hide:", "h", menuModifierCommand},
        {"hideOtherApplications:", "h", menuModifierCommand | menuModifierOption},
        {"terminate:", "q", menuModifierCommand},
    };
    for (const auto& e : shortcuts) {
        const auto& entry = item(applicationMenu(), e.action);
        EXPECT_EQ(entry.keyEquivalent, e.key) << e.action;
        EXPECT_EQ(entry.modifiers, e.modifiers) << e.action;
    }
    EXPECT_TRUE(item(applicationMenu(), "goAbout").keyEquivalent.empty());
    EXPECT_EQ(applicationMenu().items.size(), 11u);
    EXPECT_EQ(applicationMenu().items[8].submenu->role, MenuRole::services);

    EXPECT_EQ(windowMenu().title, Localizable::AppMenu::window());
    EXPECT_EQ(windowMenu().role, MenuRole::windows);
    EXPECT_EQ(windowMenu().items[0].title, Localizable::AppMenu::close() + Localizable::dorvaneName());
    EXPECT_EQ(item(windowMenu(), "performClose:").keyEquivalent, "w");
    EXPECT_EQ(item(windowMenu(), "performMiniaturize:").keyEquivalent, "m");
    EXPECT_EQ(windowMenu().items.size(), 7u);
}

TEST_F(MainMenu, CommandsReachTheApplication) {
    for (const char* action : {"hide:", "hideOtherApplications:", "unhideAllApplications:", "terminate:"})
        item(applicationMenu(), action).perform(item(applicationMenu(), action));
    for (const char* action : {"performClose:", "performMiniaturize:", "performZoom:", "arrangeInFront:"})
        item(windowMenu(), action).perform(item(windowMenu(), action));
    EXPECT_THAT(app->commands, testing::ElementsAre("hide", "hideOthers", "unhideAll", "close", "miniaturize", "zoom",
                                                    "arrangeInFront"));
    EXPECT_EQ(app->terminateRequests, 1);
}

TEST_F(MainMenu, OpeningTheWindowMenuRepeatedlyKeepsOneCopyOfTheDockItems) {
    auto control = std::make_shared<FakeControlWindowController>(app->addWindow("ControlDeviceWindow"), "d1");
    control->tabModel.cells = {{1, DockScreen::Type::physics, "Display 1"}};
    delegate->controlWindowController.push_back(control);

    for (int i = 0; i < 3; ++i)
        windowMenu().needsUpdate(windowMenu());
    ASSERT_EQ(windowMenu().items.size(), 9u);
    EXPECT_EQ(windowMenu().items[7].title, Localizable::dorvaneName());
    EXPECT_EQ(windowMenu().items[8].title, "Display 1");

    delegate->controlWindowController.clear();
    windowMenu().needsUpdate(windowMenu());
    EXPECT_EQ(windowMenu().items.size(), 8u);
}

TEST_F(MainMenu, AboutTwiceQuicklyOpensOneWindowThatIsBroughtForwardAndCentredEachTime) {
    int made = 0;
    delegate.reset();
    services.makeAutoManagedController = [&](const std::string& type) -> std::shared_ptr<ShellWindowController> {
        if (type != AppMenu::kAboutController)
            return nullptr;
        ++made;
        auto* window = app->addWindow("AboutAppWindow");
        window->controllerTypeName = type;
        auto controller = std::make_shared<FakeWindowController>(window, type);
        delegate->addCustomWindowController(controller);
        return controller;
    };
    make().setupMainMenu();
    const auto& about = item(applicationMenu(), "goAbout");
    about.perform(about);
    about.perform(about);
    EXPECT_EQ(made, 0);
    testLoop().advance(0.1);
    EXPECT_EQ(made, 1);
    ASSERT_EQ(delegate->customWindowControllers.size(), 1u);
    auto* window = static_cast<FakeWindow*>(delegate->customWindowControllers[0]->window());
    EXPECT_EQ(window->centered, 2);
    EXPECT_EQ(app->key, window);
}

TEST_F(MainMenu, TheStatusItemShowsTheDockItemsThenShowWindowAndQuit) {
    delegate->setupStatusItem();
    auto control = std::make_shared<FakeControlWindowController>(app->addWindow("ControlDeviceWindow"), "d1");
    control->tabModel.cells = {{1, DockScreen::Type::physics, "Display 1"}};
    delegate->controlWindowController.push_back(control);

    std::vector<std::string> seen;
    for (const auto& entry : statusItem->open())
        seen.push_back(entry.isSeparator ? "-" : entry.title);
    EXPECT_THAT(seen, testing::ElementsAre(Localizable::dorvaneName(), "Display 1", "-",
                                           Localizable::StatusMenu::showWindow(), "-", Localizable::AppMenu::quit()));
    statusItem->choose(Localizable::AppMenu::quit());
    EXPECT_EQ(app->terminateRequests, 1);
}

} // namespace
