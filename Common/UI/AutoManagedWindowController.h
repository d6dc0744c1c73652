#pragma once

#include "Common/UI/BaseWindowController.h"

#include <typeinfo>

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
    // `type` is the subclass's own: it registers from this constructor, before its own type is in place.
    explicit AutoManagedWindowController(BaseWindow* window = nullptr, const std::type_info* type = nullptr);
    ~AutoManagedWindowController() override;

    // The class that registered, once given; null for a controller that did not name it.
    [[nodiscard]] const std::type_info* registeringType() const { return type_; }

    // The application delegate installs itself here; without it the controller registers nowhere.
    static void setRegistry(CustomWindowControllerRegistry* registry);
    [[nodiscard]] static CustomWindowControllerRegistry* registry();

    virtual void registerWithAppDelegate();
    void windowWillClose(BaseWindow& window) override;

private:
    const std::type_info* type_;
};
