#include "Module/SpiltHome/Window/SplitHomeShellWindowController.h"

#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"

SplitHomeShellWindowController::SplitHomeShellWindowController(SplitHomeWindowController* controller)
    : QtWindowController(controller, true) {}

SplitHomeWindowController* SplitHomeShellWindowController::home() const {
    return dynamic_cast<SplitHomeWindowController*>(controller());
}

void SplitHomeShellWindowController::disconnectHomeStreamer() {
    // Asked at sign-out (the refused token's too) and at termination: either way nothing may bring the room back,
    // so the timers stop with it and a room still being created is destroyed when it arrives.
    closeHomeConnection();
}

void SplitHomeShellWindowController::closeHomeConnection() {
    if (auto* controller = home(); controller && controller->contentVC()->homeConnectViewModel())
        controller->contentVC()->homeConnectViewModel()->closeAll();
}
