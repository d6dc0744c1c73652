#pragma once

#include "Platform/Menu.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class AppDelegate;
class ShellWindow;

// What a device item of the Dock menu stands for.
struct DockRepresentObjectModel {
    enum class Type { main, fileTransfer, screen };
    std::optional<std::string> deviceId;
    std::optional<int32_t> screenId;
    Type type = Type::main;
};

// The Dock's two requests: its menu (the main window and, per device with an open control or file-transfer
// window, its screens and its file transfer) and the reopen, which decides which windows to bring back. Records
// when the managed windows were last miniaturized and last became key, to order them on reopen.
class AppDock final {
public:
    explicit AppDock(AppDelegate& delegate);

    // True during the 0.2 s after the application became active.
    bool isAppFromBackgroundToFront = false;

    // A new menu at every call.
    [[nodiscard]] std::shared_ptr<Menu> dockMenu();
    // Returns true exactly when there are no visible windows.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    void showMainWindow();
    void clickDeviceFileTransferMenuItem(const MenuItem& item);
    void clickDeviceScreenMenuItem(const MenuItem& item);

    void windowDidMiniaturize(ShellWindow& window);
    void windowDidBecomeKeyWindow(ShellWindow& window);

private:
    void applyReopenRules();
    void activateRegular();

    AppDelegate& delegate_;
};
