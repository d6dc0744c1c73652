#include "Common/UI/AutoManagedWindowController.h"

namespace {
CustomWindowControllerRegistry* gRegistry = nullptr;
}

void AutoManagedWindowController::setRegistry(CustomWindowControllerRegistry* registry) {
    gRegistry = registry;
}

CustomWindowControllerRegistry* AutoManagedWindowController::registry() {
    return gRegistry;
}

AutoManagedWindowController::AutoManagedWindowController(BaseWindow* window, const std::type_info* type)
    : BaseWindowController(window), type_(type) {
    registerWithAppDelegate();
}

AutoManagedWindowController::~AutoManagedWindowController() {
    if (window() && window()->delegate() == this)
        window()->setDelegate(nullptr);
}

void AutoManagedWindowController::registerWithAppDelegate() {
    if (gRegistry)
        gRegistry->addCustomWindowController(this);
    if (window())
        window()->setDelegate(this);
}

void AutoManagedWindowController::windowWillClose(BaseWindow&) {
    if (gRegistry)
        gRegistry->removeCustomWindowController(this);
}
