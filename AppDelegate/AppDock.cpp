#include "AppDelegate/AppDock.h"

#include "AppDelegate/AppDelegate.h"
#include "Common/Log/Log.h"
#include "Platform/Clock.h"
#include "Resources/Localizable.h"

#include <algorithm>
#include <map>

namespace {

std::weak_ptr<AppDelegate> weakOf(AppDelegate& delegate) {
    return delegate.weak_from_this();
}

// A device item is eligible for the check mark when its window is the key window, or when neither exists.
bool eligible(const ShellWindow* window, const ShellWindow* key) {
    return window ? window == key : key == nullptr;
}

} // namespace

AppDock::AppDock(AppDelegate& delegate) : delegate_(delegate) {}

std::shared_ptr<Menu> AppDock::dockMenu() {
    auto menu = std::make_shared<Menu>();
    const auto owner = weakOf(delegate_);
    bool checkTaken = false;

    MenuItem mainItem;
    mainItem.title = Localizable::dorvaneName();
    mainItem.action = "showMainWindow";
    mainItem.perform = [owner](const MenuItem&) {
        if (auto delegate = owner.lock())
            delegate->dock().showMainWindow();
    };
    const ShellWindow* main = delegate_.mainWindow();
    mainItem.checked = main && main->isKeyWindow();
    menu->items.push_back(std::move(mainItem));

    const ShellWindow* key = delegate_.application().keyWindow();
    std::map<std::string, std::vector<MenuItem>> byDevice;

    const auto fileWindows = delegate_.fileWindowController;
    for (const auto& controller : fileWindows) {
        const std::string id = controller ? controller->deviceId().value_or("") : "";
        if (id.empty())
            continue;
        MenuItem item;
        item.title = Localizable::NowDevice::Wallpaper::filetransfer();
        item.action = "clickDeviceFileTransferMenuItem";
        item.perform = [owner](const MenuItem& chosen) {
            if (auto delegate = owner.lock())
                delegate->dock().clickDeviceFileTransferMenuItem(chosen);
        };
        item.representedObject =
            DockRepresentObjectModel{id, std::nullopt, DockRepresentObjectModel::Type::fileTransfer};
        if (!checkTaken && eligible(controller->window(), key)) {
            item.checked = true;
            checkTaken = true;
        }
        byDevice[id].push_back(std::move(item));
    }

    const auto controlWindows = delegate_.controlWindowController;
    for (const auto& controller : controlWindows) {
        if (!controller || !controller->hasConnectManager())
            continue;
        const std::string id = controller->deviceId().value_or("");
        if (id.empty())
            continue;
        auto& items = byDevice[id];
        ControlWindowTabs* tabs = controller->tabs();
        if (!tabs)
            continue;
        const auto current = tabs->currentScreenId();
        for (const auto& screen : tabs->cellModels()) {
            MenuItem item;
            item.title = screen.screenType == DockScreen::Type::super ? Localizable::Screen::SuperScreen::title()
                                                                      : screen.displayName;
            item.action = "clickDeviceScreenMenuItem";
            item.perform = [owner](const MenuItem& chosen) {
                if (auto delegate = owner.lock())
                    delegate->dock().clickDeviceScreenMenuItem(chosen);
            };
            item.representedObject =
                DockRepresentObjectModel{id, screen.screenId, DockRepresentObjectModel::Type::screen};
            if (!checkTaken && eligible(controller->window(), key) && current && *current == screen.screenId) {
                item.checked = true;
                checkTaken = true;
            }
            items.push_back(std::move(item));
        }
    }

    if (byDevice.size() == 1) {
        for (auto& item : byDevice.begin()->second)
            menu->items.push_back(std::move(item));
        return menu;
    }

    const auto bound = delegate_.services().boundDevices ? delegate_.services().boundDevices()
                                                         : std::vector<std::pair<std::string, std::string>>{};
    std::vector<std::string> listed;
    for (const auto& [deviceID, alias] : bound) {
        if (byDevice.count(deviceID) && std::find(listed.begin(), listed.end(), deviceID) == listed.end())
            listed.push_back(deviceID);
    }
    for (const auto& deviceID : listed) {
        MenuItem deviceItem;
        for (const auto& [boundID, alias] : bound) {
            if (boundID == deviceID) {
                deviceItem.title = alias;
                break;
            }
        }
        deviceItem.submenu = std::make_shared<Menu>();
        deviceItem.submenu->items = std::move(byDevice[deviceID]);
        menu->items.push_back(std::move(deviceItem));
    }
    return menu;
}

void AppDock::activateRegular() {
    delegate_.application().setActivationPolicy(ActivationPolicy::regular);
    delegate_.application().activateIgnoringOtherApps();
}

void AppDock::showMainWindow() {
    activateRegular();
    if (delegate_.windowController)
        delegate_.windowController->showWindow();
    if (ShellWindow* main = delegate_.mainWindow())
        main->makeKeyAndOrderFront();
}

void AppDock::clickDeviceFileTransferMenuItem(const MenuItem& item) {
    const auto* model = std::any_cast<DockRepresentObjectModel>(&item.representedObject);
    if (!model || !model->deviceId)
        return;
    activateRegular();
    const auto fileWindows = delegate_.fileWindowController;
    for (const auto& controller : fileWindows) {
        if (controller && controller->deviceId() == model->deviceId) {
            controller->showWindow();
            if (ShellWindow* window = controller->window())
                window->makeKeyAndOrderFront();
            return;
        }
    }
}

void AppDock::clickDeviceScreenMenuItem(const MenuItem& item) {
    const auto* model = std::any_cast<DockRepresentObjectModel>(&item.representedObject);
    if (!model || !model->deviceId || !model->screenId)
        return;
    activateRegular();
    const auto controlWindows = delegate_.controlWindowController;
    for (const auto& controller : controlWindows) {
        if (!controller || !controller->hasConnectManager() || controller->deviceId() != model->deviceId)
            continue;
        controller->showWindow();
        if (ShellWindow* window = controller->window())
            window->makeKeyAndOrderFront();
        ControlWindowTabs* tabs = controller->tabs();
        if (!tabs)
            continue;
        if (tabs->currentScreenId() == model->screenId)
            return;
        const auto showing = tabs->showingCellModels();
        for (size_t i = 0; i < showing.size(); ++i) {
            if (showing[i].screenId == *model->screenId) {
                tabs->selectShowingCell(i);
                break;
            }
        }
        return;
    }
}

void AppDock::windowDidMiniaturize(ShellWindow& window) {
    if (window.managedKind() != ManagedWindowKind::other)
        window.setMinimizedTime(Clock::current().wallTime());
}

void AppDock::windowDidBecomeKeyWindow(ShellWindow& window) {
    if (window.managedKind() != ManagedWindowKind::other)
        window.setActiveTime(Clock::current().wallTime());
}

bool AppDock::applicationShouldHandleReopen(bool hasVisibleWindows) {
    Log::info(std::string("Handle Reopen hasVisibleWindows : ") + (hasVisibleWindows ? "true" : "false"));
    if (!hasVisibleWindows)
        delegate_.update(false);
    else
        applyReopenRules();
    return !hasVisibleWindows;
}

void AppDock::applyReopenRules() {
    ShellWindow* key = delegate_.application().keyWindow();
    ShellWindow* main = delegate_.mainWindow();
    std::vector<ShellWindow*> managed;
    for (ShellWindow* window : delegate_.application().windows()) {
        if (window && window->managedKind() != ManagedWindowKind::other)
            managed.push_back(window);
    }
    const auto restore = [](ShellWindow* window) {
        if (window)
            window->deminiaturize();
    };
    const auto bringForward = [](ShellWindow* window) {
        if (window)
            window->makeKeyAndOrderFront();
    };

    if (managed.size() < 2) {
        restore(main);
        return;
    }

    if (managed.size() == 2) {
        std::vector<ShellWindow*> miniaturized;
        for (ShellWindow* window : managed) {
            if (window->isMiniaturized())
                miniaturized.push_back(window);
        }
        if (miniaturized.size() == 1) {
            ShellWindow* only = miniaturized.front();
            restore(only);
            if (only == main)
                return;
            if (!key)
                restore(main);
            else if (main && !(key == main && !isAppFromBackgroundToFront))
                restore(main);
        } else if (miniaturized.empty()) {
            if (key)
                bringForward(managed[0] == key ? managed[1] : managed[0]);
            else
                bringForward(main);
        } else if (managed[0] == main) {
            restore(managed[1]);
            restore(managed[0]);
        } else {
            restore(managed[0]);
            restore(managed[1]);
        }
        return;
    }

    std::vector<ShellWindow*> miniaturized;
    std::vector<ShellWindow*> visible;
    for (ShellWindow* window : managed)
        (window->isMiniaturized() ? miniaturized : visible).push_back(window);
    std::stable_sort(miniaturized.begin(), miniaturized.end(),
                     [](ShellWindow* a, ShellWindow* b) { return a->minimizedTime() > b->minimizedTime(); });
    std::stable_sort(visible.begin(), visible.end(),
                     [](ShellWindow* a, ShellWindow* b) { return a->activeTime() > b->activeTime(); });

    const auto ruleN = [&] {
        if (main && miniaturized.size() > 1 && miniaturized[0] == main) {
            restore(miniaturized[1]);
            restore(miniaturized[0]);
        } else {
            restore(miniaturized[0]);
            restore(main);
        }
    };
    const bool mainAmongMiniaturized = std::find(miniaturized.begin(), miniaturized.end(), main) != miniaturized.end();
    if (visible.empty() || (visible.size() == 1 && main && !main->isVisible() && !mainAmongMiniaturized)) {
        ruleN();
        return;
    }

    if (main && main->isMiniaturized()) {
        restore(main);
    } else if (main && !main->isVisible()) {
        bringForward(main);
    } else if (visible.size() == 1) {
        restore(miniaturized.front());
        if (isAppFromBackgroundToFront)
            restore(main);
    } else if ((key && key == main) || (!key && !main)) {
        if (isAppFromBackgroundToFront)
            restore(main);
        else
            restore(visible[1]);
    } else {
        restore(main);
    }
}
