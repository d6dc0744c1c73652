#include "Module/SpiltHome/Window/SplitHomeShellWindowController.h"

#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"

SplitHomeShellWindowController::SplitHomeShellWindowController(SplitHomeWindowController* controller)
    : QtWindowController(controller, true) {}

SplitHomeWindowController* SplitHomeShellWindowController::home() const {
    return dynamic_cast<SplitHomeWindowController*>(controller());
}

void SplitHomeShellWindowController::disconnectHomeStreamer() {
    if (auto* controller = home(); controller && controller->contentVC()->homeConnectViewModel())
        controller->contentVC()->homeConnectViewModel()->disconnectStreamer();
}

void SplitHomeShellWindowController::closeHomeConnection() {
    if (auto* controller = home(); controller && controller->contentVC()->homeConnectViewModel())
        controller->contentVC()->homeConnectViewModel()->closeAll();
}
