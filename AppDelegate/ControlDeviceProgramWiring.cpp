#include "AppDelegate/ControlDeviceProgramWiring.h"

#include "AppDelegate/AppDelegate.h"
#include "Common/Clipboard/Manager/ClipboardPasteWindows.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/UI/BaseWindow.h"
#include "Common/UI/QtWindowController.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/DeviceAssist/ViewModel/DeviceAssistViewModel.h"
#include "Module/Home/ViewModel/ConnectOtherViewModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "Module/PasteFile/ViewController/PasteFileProcessWindowController.h"
#include "Module/PasteFile/ViewController/PasteFileProcessWindows.h"

#include <QTimer>

namespace {

// The device's file-transfer window, the first listed for it, is connecting.
bool fileTransferIsConnecting(const std::weak_ptr<AppDelegate>& weak, const std::string& deviceId) {
    auto app = weak.lock();
    if (!app)
        return false;
    for (const auto& window : app->fileWindowController) {
        if (window && window->deviceId() == deviceId)
            return window->isConnecting();
    }
    return false;
}

// Opens a session the way every page does: the new controller joins the delegate's list before the session is built,
// then its window comes to the front.
ControlDeviceWindowController* openSession(const std::shared_ptr<AppDelegate>& delegate,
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
            return fileTransferIsConnecting(weakDelegate, deviceId);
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

// The first control window whose session is with the device; windows without a session do not count.
ControlDeviceWindowController* sessionWindow(const std::shared_ptr<AppDelegate>& app, const std::string& deviceId) {
    for (const auto& open : app->controlWindowController) {
        if (!open || !open->hasConnectManager() || open->deviceId() != deviceId)
            continue;
        if (auto* entry = dynamic_cast<ControlDeviceShellWindowController*>(open.get()))
            return entry->controller();
    }
    return nullptr;
}

// The tabbed home's device page reaches the program's windows through these.
void connectHomeDevice(const std::weak_ptr<AppDelegate>& weak) {
    auto& windows = HomeDeviceViewModel::programWindows();
    windows.focusControlWindow = [weak](const std::string& deviceId) {
        auto app = weak.lock();
        auto* window = app ? sessionWindow(app, deviceId) : nullptr;
        if (window)
            window->showWindow();
        return window != nullptr;
    };
    windows.closeControlWindow = [weak](const std::string& deviceId, std::function<void()> didClose) {
        auto app = weak.lock();
        auto* window = app ? sessionWindow(app, deviceId) : nullptr;
        if (!window)
            return false;
        window->windowIsClose = std::move(didClose);
        if (auto* shown = window->window())
            shown->close();
        return true;
    };
    windows.openControlWindow = [weak](const ConnectDeviceInput& input, std::function<void()> didClose) {
        auto app = weak.lock();
        if (!app)
            return;
        if (auto* window = openSession(app, input))
            window->windowIsClose = std::move(didClose);
    };
    windows.launchInControlWindow = [weak](const std::string& deviceId, const LaunchAppInfo& info) {
        auto app = weak.lock();
        auto* window = app ? sessionWindow(app, deviceId) : nullptr;
        if (!window || !window->connectManager())
            return false;
        window->connectManager()->controlStreamerModel().launchApp(info);
        return true;
    };
    windows.focusFileWindow = [weak](const std::string& deviceId) {
        auto app = weak.lock();
        for (const auto& open : app ? app->fileWindowController : decltype(app->fileWindowController){}) {
            if (open && open->deviceId() == deviceId) {
                open->showWindow();
                return true;
            }
        }
        return false;
    };
    windows.closeFileWindow = [weak](const std::string& deviceId) {
        auto app = weak.lock();
        for (const auto& open : app ? app->fileWindowController : decltype(app->fileWindowController){}) {
            if (open && open->deviceId() == deviceId) {
                open->close();
                return true;
            }
        }
        return false;
    };
    windows.room = [](const std::string& deviceId) {
        return std::weak_ptr<ControllerConnectRoom>(ControllerRoomManager::shared().room(deviceId));
    };
    windows.localDevice = [weak]() -> std::shared_ptr<DeviceModel> {
        auto app = weak.lock();
        return app && app->currentDeviceInfo ? std::make_shared<DeviceModel>(*app->currentDeviceInfo) : nullptr;
    };
}

} // namespace

void ControlDeviceProgramWiring::connect(const std::shared_ptr<AppDelegate>& delegate) {
    std::weak_ptr<AppDelegate> weak = delegate;
    connectHomeDevice(weak);
    ConnectManager::programWindows().fileTransferIsConnecting = [weak](const std::string& deviceId) {
        return fileTransferIsConnecting(weak, deviceId);
    };
    // The keyboard tap is the program's, not a window's: it stays while any control window is listed and its keys
    // go to the session of the key window, when that is a control window showing its page.
    ControlEventManager::setControlWindowsOpen([weak] {
        auto app = weak.lock();
        return app && !app->controlWindowController.empty();
    });
    ControlEventManager::setKeyWindowManagerLookup([weak]() -> ControlEventManager* {
        auto app = weak.lock();
        ShellWindow* key = app ? app->application().keyWindow() : nullptr;
        if (!key)
            return nullptr;
        for (const auto& open : app->controlWindowController) {
            auto* entry = dynamic_cast<ControlDeviceShellWindowController*>(open.get());
            ControlDeviceWindowController* window = entry ? entry->controller() : nullptr;
            if (window && window->page() && open->window() == key)
                return &window->controlEventManager();
        }
        return nullptr;
    });
    auto& assistance = DeviceAssistViewModel::programEnvironment();
    assistance.focusControlWindow = [weak](const std::string& deviceId) {
        auto app = weak.lock();
        if (!app)
            return false;
        for (const auto& open : app->controlWindowController) {
            if (open && open->hasConnectManager() && open->deviceId() == deviceId) {
                open->showWindow();
                return true;
            }
        }
        return false;
    };
    assistance.openControlWindow = [weak](const ConnectDeviceInput& input) {
        if (auto app = weak.lock())
            (void)openSession(app, input);
    };
    auto& remoteHelp = ConnectOtherViewModel::programEnvironment();
    remoteHelp.controlWindows = [weak] {
        auto app = weak.lock();
        return app ? app->controlWindowController : std::vector<std::shared_ptr<ControlWindowControllerRef>>{};
    };
    remoteHelp.openControlWindow = [weak](const ConnectDeviceInput& input) {
        if (auto app = weak.lock())
            (void)openSession(app, input);
    };
}

void ControlDeviceProgramWiring::openControlWindow(const std::shared_ptr<AppDelegate>& delegate,
                                                   const std::shared_ptr<DeviceModel>& device) {
    if (!delegate || !device || device->deviceID.empty())
        return;
    for (const auto& open : delegate->controlWindowController) {
        if (open && open->deviceId() == device->deviceID) {
            open->showWindow();
            return;
        }
    }
    auto& rooms = ControllerRoomManager::shared();
    auto room = rooms.room(device->deviceID);
    if (!room) {
        rooms.currentSelectDeviceId = device->deviceID;
        rooms.switchTo(device->deviceID);
        room = rooms.room(device->deviceID);
    }
    if (!room) {
        Log::error("控制页-打开窗口-没有房间-" + device->deviceID);
        return;
    }
    ConnectDeviceInput input;
    input.roomManager = room;
    input.deviceId = device->deviceID;
    input.deviceInfo = device;
    input.enterSource = EnterSourceType::desktop;
    input.connectType = ControllerConnectRoomType::control;
    openSession(delegate, input);
}

void ControlDeviceProgramWiring::installPasteWindows(const std::shared_ptr<AppDelegate>& delegate) {
    const std::weak_ptr<AppDelegate> owner = delegate;
    const auto controllerOf = [](const std::shared_ptr<ShellWindowController>& entry) {
        auto* wrapped = dynamic_cast<QtWindowController*>(entry.get());
        return wrapped ? dynamic_cast<PasteFileProcessWindowController*>(wrapped->controller()) : nullptr;
    };
    PasteFileProcessWindows::List list;
    list.adopt = [owner](PasteFileProcessWindowController* controller) {
        if (auto app = owner.lock())
            app->pasteFileProcessWindowController.push_back(std::make_shared<QtWindowController>(controller, true));
        else
            delete controller;
    };
    list.controllers = [owner, controllerOf] {
        std::vector<PasteFileProcessWindowController*> found;
        if (auto app = owner.lock()) {
            for (const auto& entry : app->pasteFileProcessWindowController) {
                if (auto* controller = controllerOf(entry))
                    found.push_back(controller);
            }
        }
        return found;
    };
    list.release = [owner, controllerOf](uint32_t taskId) {
        auto app = owner.lock();
        if (!app)
            return;
        // Released on a later turn: the window that asked may still be closing.
        std::vector<std::shared_ptr<ShellWindowController>> released;
        auto& entries = app->pasteFileProcessWindowController;
        for (auto it = entries.begin(); it != entries.end();) {
            auto* controller = controllerOf(*it);
            if (controller && controller->input() && controller->input()->taskId == taskId) {
                released.push_back(*it);
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        QTimer::singleShot(0, [released] {});
    };
    ClipboardPasteWindows::setShared(std::make_shared<PasteFileProcessWindows>(std::move(list)));
}
