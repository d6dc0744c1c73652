#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/AppDock.h"
#include "AppDelegate/AppMenu.h"
#include "Common/Common/AppInfo.h"
#include "Common/Log/Log.h"
#include "Common/Storage/UserManager.h"
#include "Resources/Localizable.h"

namespace {

void show(const std::shared_ptr<ShellWindowController>& controller) {
    if (!controller)
        return;
    controller->showWindow();
    if (ShellWindow* window = controller->window())
        window->makeKeyAndOrderFront();
}

std::vector<MenuItem> statusMenuItems(AppDelegate& delegate) {
    const std::weak_ptr<AppDelegate> owner = delegate.weak_from_this();
    std::vector<MenuItem> items = std::move(delegate.dock().dockMenu()->items);
    items.push_back(MenuItem::separator());

    MenuItem showWindow;
    showWindow.title = Localizable::StatusMenu::showWindow();
    showWindow.action = "showWindow";
    showWindow.perform = [owner](const MenuItem&) {
        if (auto strong = owner.lock())
            strong->showWindow();
    };
    items.push_back(std::move(showWindow));
    items.push_back(MenuItem::separator());

    MenuItem quit;
    quit.title = Localizable::AppMenu::quit();
    quit.action = "terminate:";
    quit.keyEquivalent = "q";
    quit.modifiers = menuModifierCommand;
    quit.perform = [owner](const MenuItem&) {
        if (auto strong = owner.lock())
            strong->application().terminate();
    };
    items.push_back(std::move(quit));
    return items;
}

} // namespace

void AppDelegate::setupRootWindow(bool show) {
    std::shared_ptr<ShellWindowController> next;
    if (auto prepared = std::exchange(preparedRoot_, nullptr)) {
        if (preparedRootIsHome_ == buildsHomeWindow()) {
            next = std::move(prepared);
        } else {
            // Built for a sign-in state that has gone: nothing of it may stay behind.
            prepared->disconnectHomeStreamer();
            prepared->close();
        }
    }
    if (!next)
        next = makeRootWindowController();
    if (!next)
        return;
    auto previous = std::exchange(windowController, next);
    if (previous)
        previous->close();
    if (show)
        showWindows(false);
}

std::shared_ptr<ShellWindowController> AppDelegate::makeRootWindowController() const {
    std::shared_ptr<ShellWindowController> controller;
    if (buildsHomeWindow())
        controller = services_.makeHomeWindowController();
    if (!controller && services_.makeStartWindowController)
        controller = services_.makeStartWindowController(AppInfo::productLine());
    return controller;
}

void AppDelegate::prepareRootWindow() {
    const bool home = buildsHomeWindow();
    if (home) {
        if (services_.prepareHomeWindow)
            services_.prepareHomeWindow();
    } else if (services_.prepareStartWindow) {
        services_.prepareStartWindow(AppInfo::productLine());
    }
    // A check answered first has built the root window already (before, the root has no window).
    if ((windowController && windowController->window()) || preparedRoot_)
        return;
    preparedRoot_ = makeRootWindowController();
    preparedRootIsHome_ = home;
}

bool AppDelegate::buildsHomeWindow() const {
    return services_.userManager && services_.userManager->token.get() && services_.makeHomeWindowController;
}

void AppDelegate::showWindows(bool onlyMain) {
    startUp = false;
    application_->setActivationPolicy(ActivationPolicy::regular);
    application_->activateIgnoringOtherApps();

    if (onlyMain) {
        ::show(windowController);
    } else if (!controlWindowController.empty()) {
        const auto sessions = controlWindowController;
        const auto transfers = fileWindowController;
        for (const auto& controller : sessions)
            ::show(controller);
        for (const auto& controller : transfers)
            ::show(controller);
    } else if (!fileWindowController.empty()) {
        const auto transfers = fileWindowController;
        for (const auto& controller : transfers)
            ::show(controller);
    } else {
        ::show(windowController);
    }
}

void AppDelegate::update(bool forStart) {
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    retry(3, 2.0, nullptr, [owner]() -> Promise<bool> {
        auto delegate = owner.lock();
        if (!delegate)
            return Promise<bool>::rejected(PromiseError::make(PromiseError::cancelled));
        return delegate->checkUpdate();
    }).observe([owner, forStart](const Promise<bool>::Result& result) {
        auto delegate = owner.lock();
        if (!delegate)
            return;
        if (result.index() == 0 && std::get<0>(result)) {
            if (forStart)
                delegate->setupRootWindow(false);
            delegate->dataEvent("alert_update");
            delegate->application().setActivationPolicy(ActivationPolicy::accessory);
            delegate->keepMainWindowReachable();
            return;
        }
        if (forStart)
            delegate->setupRootWindow(false);
        delegate->showWindows(false);
        if (result.index() == 1)
            Log::error("强制更新失败：" + std::get<1>(result).description());
    });
}

void AppDelegate::keepMainWindowReachable() {
    if (hasStatusArea())
        return;
    ShellWindow* main = mainWindow();
    if (main && !main->isVisible() && !main->isMiniaturized())
        main->miniaturize();
}

bool AppDelegate::minimizesRootWindowInsteadOfClosing() const {
    // The home window keeps its own rule; a quit closes every window.
    if (willTerminal || hasStatusArea() || !windowController || windowController->isHomeWindowControllerKind())
        return false;
    const bool quitsAfterLastWindow =
        services_.keyValueStorage && services_.keyValueStorage->closeImmediately.get() && !startUp;
    return !quitsAfterLastWindow;
}

void AppDelegate::setupMainMenu() {
    auto menu = AppMenu::make(*this);
    if (!menu->items.empty() && menu->items.front().submenu)
        menu->items.front().submenu->title = Localizable::dorvaneName();
    mainMenu = menu;
    if (services_.installMainMenu)
        services_.installMainMenu(menu);
}

void AppDelegate::setupStatusItem() {
    if (!services_.makeStatusItem)
        return;
    statusItem = services_.makeStatusItem();
    if (!statusItem)
        return;
    statusItem->setImage("StatusIcon", true);
    statusItem->setMenu(makeStatusMenu());
    // A tray that goes while the main window waits in it (a panel that crashed or restarts) would leave nothing on
    // the screen: the window waits minimised instead, as on a desktop without a tray.
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    statusItem->setAvailabilityChanged([owner] {
        if (auto self = owner.lock())
            self->keepMainWindowReachable();
    });
}

std::shared_ptr<Menu> AppDelegate::makeStatusMenu() {
    auto menu = std::make_shared<Menu>();
    menu->items = statusMenuItems(*this);
    const std::weak_ptr<AppDelegate> owner = weak_from_this();
    // The Dock part follows the windows that are open when the menu opens.
    menu->needsUpdate = [owner](Menu& current) {
        if (auto delegate = owner.lock())
            current.items = statusMenuItems(*delegate);
    };
    return menu;
}

void AppDelegate::showWindow() {
    const ShellWindow* main = mainWindow();
    if (main && main->isKeyWindow())
        return;
    if (!controlWindowController.empty())
        showWindows(true);
    else
        update(false);
}

void AppDelegate::openAutoManagedWindow(const std::string& typeName) {
    for (ShellWindow* window : application_->windows()) {
        if (window && window->windowControllerTypeName() == typeName) {
            window->makeKeyAndOrderFront();
            window->center();
            return;
        }
    }
    if (!services_.makeAutoManagedController)
        return;
    auto controller = services_.makeAutoManagedController(typeName);
    if (ShellWindow* window = controller ? controller->window() : nullptr) {
        window->makeKeyAndOrderFront();
        window->center();
    }
}

bool AppDelegate::closeControlWindow(const std::string& deviceId) {
    // Windows without a session yet, and sessions without a device, are never the device's window.
    for (const auto& window : controlWindowController) {
        if (!window || !window->hasConnectManager())
            continue;
        const auto id = window->deviceId();
        if (id && !id->empty() && *id == deviceId) {
            // The close may take the window out of the list it is held by.
            const auto keep = window;
            keep->close();
            return true;
        }
    }
    return false;
}
