#pragma once

#include "Common/UI/BaseWindowController.h"

class AutoManagedWindowController;

// The application delegate's list of window controllers that nothing else owns. The list owns a controller from
// its addition until its removal; removal happens inside the window's close, so the list releases it with
// deleteLater(). The same controller is never added twice.
class CustomWindowControllerRegistry {
public:
    virtual ~CustomWindowControllerRegistry() = default;
    virtual void addCustomWindowController(AutoManagedWindowController* controller) = 0;
    virtual void removeCustomWindowController(AutoManagedWindowController* controller) = 0;
};

// A window controller that keeps itself alive while its window is open: it registers with the application
// delegate on creation and leaves the list when its window closes. A subclass that becomes the window's delegate
// in its place must call windowWillClose() itself, or the controller stays in the list.
class AutoManagedWindowController : public BaseWindowController, public BaseWindowDelegate {
public:
    explicit AutoManagedWindowController(BaseWindow* window = nullptr);
    ~AutoManagedWindowController() override;

    // The application delegate installs itself here; without it the controller registers nowhere.
    static void setRegistry(CustomWindowControllerRegistry* registry);
    [[nodiscard]] static CustomWindowControllerRegistry* registry();

    virtual void registerWithAppDelegate();
    void windowWillClose(BaseWindow& window) override;
};
