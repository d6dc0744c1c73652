#include "AppDelegate/AppMenu.h"

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/AppDock.h"
#include "Platform/DispatchQueue.h"
#include "Resources/Localizable.h"

namespace {

using Weak = std::weak_ptr<AppDelegate>;

MenuItem item(std::string title, std::string action, std::function<void(const MenuItem&)> perform, std::string key = {},
              unsigned modifiers = 0) {
    MenuItem entry;
    entry.title = std::move(title);
    entry.action = std::move(action);
    entry.perform = std::move(perform);
    entry.keyEquivalent = std::move(key);
    entry.modifiers = modifiers;
    return entry;
}

// A command of the application object, reached through the delegate while it exists.
std::function<void(const MenuItem&)> onApplication(Weak owner, void (ShellApplication::*command)()) {
    return [owner, command](const MenuItem&) {
        if (auto delegate = owner.lock())
            (delegate->application().*command)();
    };
}

// The about and settings commands act a moment later, once the menu has closed.
std::function<void(const MenuItem&)> openLater(Weak owner, const char* controller) {
    return [owner, controller](const MenuItem&) {
        DispatchQueue::main().asyncAfter(0.1, [owner, controller] {
            if (auto delegate = owner.lock())
                delegate->openAutoManagedWindow(controller);
        });
    };
}

void appendDockItems(Menu& menu, AppDelegate& delegate) {
    auto dock = delegate.dock().dockMenu();
    for (auto& entry : dock->items)
        menu.items.push_back(std::move(entry));
}

} // namespace

std::shared_ptr<Menu> AppMenu::make(AppDelegate& delegate) {
    const Weak owner = delegate.weak_from_this();
    constexpr unsigned command = menuModifierCommand;

    auto application = std::make_shared<Menu>();
    application->items = {
        item(Localizable::about(), "goAbout", openLater(owner, kAboutController)),
        MenuItem::separator(),
        item(Localizable::setting(), "goSetting", openLater(owner, kSettingController), ",", command),
        MenuItem::separator(),
        item(Localizable::AppMenu::hide(), "hide:", onApplication(owner, &ShellApplication::hide), "h", command),
        item(Localizable::AppMenu::hideOthers(), "hideOtherApplications:",
             onApplication(owner, &ShellApplication::hideOtherApplications), "h", command | menuModifierOption),
        item(Localizable::AppMenu::showAll(),
             "unhideAllApplications:", onApplication(owner, &ShellApplication::unhideAllApplications)),
        MenuItem::separator(),
    };
    MenuItem services = item(Localizable::AppMenu::services(), {}, nullptr);
    services.submenu = std::make_shared<Menu>();
    services.submenu->role = MenuRole::services;
    application->items.push_back(std::move(services));
    application->items.push_back(MenuItem::separator());
    application->items.push_back(item(Localizable::AppMenu::quit(),
                                      "terminate:", onApplication(owner, &ShellApplication::terminate), "q", command));

    auto window = std::make_shared<Menu>();
    window->title = Localizable::AppMenu::window();
    window->role = MenuRole::windows;
    window->items = {
        item(Localizable::AppMenu::close() + Localizable::dorvaneName(),
             "performClose:", onApplication(owner, &ShellApplication::performCloseOnKeyWindow), "w", command),
        MenuItem::separator(),
        item(Localizable::AppMenu::minimization(), "performMiniaturize:",
             onApplication(owner, &ShellApplication::performMiniaturizeOnKeyWindow), "m", command),
        item(Localizable::Control::Menu::zoom(),
             "performZoom:", onApplication(owner, &ShellApplication::performZoomOnKeyWindow)),
        MenuItem::separator(),
        item(Localizable::AppMenu::frontAllWindows(),
             "arrangeInFront:", onApplication(owner, &ShellApplication::arrangeInFront)),
        MenuItem::separator(),
    };
    window->needsUpdate = [owner](Menu& menu) {
        if (auto delegate = owner.lock())
            menuNeedsUpdate(menu, *delegate);
    };

    auto menu = std::make_shared<Menu>();
    MenuItem applicationItem = item(Localizable::dorvane(), {}, nullptr);
    applicationItem.submenu = std::move(application);
    MenuItem windowItem;
    windowItem.submenu = std::move(window);
    menu->items.push_back(std::move(applicationItem));
    menu->items.push_back(std::move(windowItem));
    return menu;
}

void AppMenu::menuNeedsUpdate(Menu& windowMenu, AppDelegate& delegate) {
    const std::string mainTitle = Localizable::dorvaneName();
    auto& items = windowMenu.items;
    bool found = false;
    for (const auto& entry : items) {
        if (!entry.isSeparator && entry.title == mainTitle) {
            found = true;
            break;
        }
    }
    if (found) {
        // From the end back to, and including, the last item of the previous Dock part's first title.
        while (!items.empty()) {
            const bool isMain = !items.back().isSeparator && items.back().title == mainTitle;
            items.pop_back();
            if (isMain)
                break;
        }
    }
    appendDockItems(windowMenu, delegate);
}
