#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/QtShellWindow.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlEvent/ControlEventManager.h"

#include <algorithm>

ControlDeviceShellWindowController::ControlDeviceShellWindowController(ControlDeviceWindowController* controller)
    : base_(controller, true), controller_(controller) {
    if (controller && controller->window())
        QtShellWindow::setManagedKind(controller->window(), ManagedWindowKind::control);
}

bool ControlDeviceShellWindowController::hasConnectManager() const {
    return controller_ && controller_->connectManager();
}

std::optional<std::string> ControlDeviceShellWindowController::deviceId() const {
    return hasConnectManager() ? controller_->connectManager()->deviceId : std::nullopt;
}

void ControlDeviceShellWindowController::finishSilentUpgrade(std::optional<int64_t> result) {
    if (hasConnectManager())
        controller_->connectManager()->controlStreamerModel().silentUpgrade().haveFinishSilentUpgrade(result);
}

void ControlDeviceShellWindowController::releaseAllKey() {
    if (controller_)
        controller_->controlEventManager().releaseAllKey();
}

ControlDeviceWindowController* ControlDeviceShellWindowController::open(const std::shared_ptr<AppDelegate>& delegate,
                                                                        const ConnectDeviceInput& input) {
    auto* controller = new ControlDeviceWindowController();
    std::weak_ptr<AppDelegate> weakDelegate = delegate;
    if (delegate) {
        delegate->controlWindowController.push_back(std::make_shared<ControlDeviceShellWindowController>(controller));
        controller->removeFromControlWindows = [weakDelegate](ControlDeviceWindowController* leaving) {
            auto app = weakDelegate.lock();
            if (!app)
                return;
            // Taken out of the list first and released after, so the list is whole while entries go.
            std::vector<std::shared_ptr<ControlWindowControllerRef>> released;
            auto& list = app->controlWindowController;
            for (auto it = list.begin(); it != list.end();) {
                auto* entry = dynamic_cast<ControlDeviceShellWindowController*>(it->get());
                if (entry && entry->controller() == leaving) {
                    released.push_back(*it);
                    it = list.erase(it);
                } else {
                    ++it;
                }
            }
        };
        controller->fileTransferIsConnecting = [weakDelegate](const std::string& deviceId) {
            auto app = weakDelegate.lock();
            if (!app)
                return false;
            for (const auto& window : app->fileWindowController) {
                if (window && window->deviceId() == deviceId)
                    return window->isConnecting();
            }
            return false;
        };
        controller->releaseStreamerWhenTerminal = [weakDelegate] {
            if (auto app = weakDelegate.lock())
                app->releaseStreamerWhenTerminal();
        };
    }
    controller->setFrameWindow(input);
    controller->showWindow();
    return controller;
}
