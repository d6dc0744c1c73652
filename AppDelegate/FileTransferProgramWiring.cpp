#include "AppDelegate/FileTransferProgramWiring.h"

#include "AppDelegate/AppDelegate.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/FileTransfer/View/FileTransferGuideView.h"
#include "Module/FileTransfer/Window/FileTransferShellWindowController.h"
#include "Module/FileTransfer/Window/FileTransferWindowOpening.h"
#include "Module/HomeDevice/View/HomeDeviceInfoView.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "Platform/DispatchQueue.h"

namespace {

FileTransferWindowProgram programOf(const std::weak_ptr<AppDelegate>& weak) {
    FileTransferWindowProgram program;
    program.removeWindow = [weak](FileTransferWindowController* leaving) {
        auto app = weak.lock();
        if (!app)
            return;
        // Released on a later turn: the window's own close steps are still running.
        std::vector<std::shared_ptr<FileWindowControllerRef>> released;
        auto& list = app->fileWindowController;
        for (auto it = list.begin(); it != list.end();) {
            auto* entry = dynamic_cast<FileTransferShellWindowController*>(it->get());
            if (entry && entry->controller() == leaving) {
                released.push_back(*it);
                it = list.erase(it);
            } else {
                ++it;
            }
        }
        DispatchQueue::main().async([released] {});
    };
    const auto controlWindowOf = [weak](const std::string& deviceId) -> std::shared_ptr<ControlWindowControllerRef> {
        auto app = weak.lock();
        if (!app)
            return nullptr;
        for (const auto& open : app->controlWindowController)
            if (open && open->hasConnectManager() && open->deviceId() == deviceId)
                return open;
        return nullptr;
    };
    program.hasControlWindow = [controlWindowOf](const std::string& deviceId) {
        return controlWindowOf(deviceId) != nullptr;
    };
    program.focusControlWindow = [controlWindowOf](const std::string& deviceId) {
        auto open = controlWindowOf(deviceId);
        if (open)
            open->showWindow();
        return open != nullptr;
    };
    program.releaseStreamerWhenTerminal = [weak] {
        if (auto app = weak.lock())
            app->releaseStreamerWhenTerminal();
    };
    return program;
}

} // namespace

void FileTransferProgramWiring::connect(const std::shared_ptr<AppDelegate>& delegate) {
    std::weak_ptr<AppDelegate> weak = delegate;
    ControlDeviceViewController::FileTransferWindows windows;
    windows.bringToFront = [weak](const std::string& deviceId) {
        auto app = weak.lock();
        return app && FileTransferWindowOpening::bringToFront(app->fileWindowController, deviceId);
    };
    windows.open = [weak](const ConnectDeviceInput& input) { (void)openFileTransferWindow(weak.lock(), input); };
    ControlDeviceViewController::setFileTransferWindows(std::move(windows));
    HomeDeviceViewModel::programWindows().openFileWindow = [weak](const ConnectDeviceInput& input) {
        (void)openFileTransferWindow(weak.lock(), input);
    };
    // The device card's one-time announcement of the file transfer; the card owns what it is given.
    HomeDeviceInfoView::fileTransGuideFactory() = [](QWidget* parent) -> QWidget* {
        return new FileTransferGuideView(parent);
    };
}

FileTransferWindowController*
FileTransferProgramWiring::openFileTransferWindow(const std::shared_ptr<AppDelegate>& delegate,
                                                  const ConnectDeviceInput& input) {
    if (!delegate)
        return nullptr;
    // A session opened from the device list carries no record of this computer; its title names it all the same.
    ConnectDeviceInput opened = input;
    if (!opened.localDeviceInfo && delegate->currentDeviceInfo)
        opened.localDeviceInfo = std::make_shared<DeviceModel>(*delegate->currentDeviceInfo);
    return FileTransferWindowOpening::open(delegate->fileWindowController, opened, programOf(delegate));
}
