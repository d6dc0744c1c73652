#include "Module/ControlDevice/Window/ControlDeviceProgramWiring.h"

#include "AppDelegate/AppDelegate.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"
#include "Module/DeviceAssist/ViewModel/DeviceAssistViewModel.h"
#include "Module/SpiltHome/ViewController/SpiltHomeContentPlaceholderViewController.h"

void ControlDeviceProgramWiring::connect(const std::shared_ptr<AppDelegate>& delegate) {
    std::weak_ptr<AppDelegate> weak = delegate;
    SpiltHomeContentPlaceholderViewController::openControlWindow() =
        [weak](const std::shared_ptr<DeviceModel>& device) {
            if (auto app = weak.lock())
                openControlWindow(app, device);
        };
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
            ControlDeviceShellWindowController::open(app, input);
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
    ControlDeviceShellWindowController::open(delegate, input);
}
