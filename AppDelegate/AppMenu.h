#pragma once

#include "Platform/Menu.h"

#include <memory>

class AppDelegate;

// The program's main menu: the application menu (about, settings, hide, services, quit) and the Window menu,
// whose lower part repeats the Dock menu and is rebuilt every time it opens.
class AppMenu final {
public:
    AppMenu() = delete;

    static constexpr const char* kAboutController = "AboutAppWindowController";
    static constexpr const char* kSettingController = "AppSettingWindowController";

    [[nodiscard]] static std::shared_ptr<Menu> make(AppDelegate& delegate);
    // Replaces the Dock part of the Window menu with a freshly built Dock menu.
    static void menuNeedsUpdate(Menu& windowMenu, AppDelegate& delegate);
};
