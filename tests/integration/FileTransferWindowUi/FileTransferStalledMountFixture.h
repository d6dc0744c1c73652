#pragma once

// The transfer window as the program opens it (FileTransferProgramWiring, from the home device page's input), with
// its local folders on a bindfs mount whose server can be held (SIGSTOP), as an NFS, sshfs or network share stalls.

#include "AppDelegate/FileTransferProgramWiring.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferUploadOperation.h"
#include "Module/FileTransfer/View/CustomCursorTextField.h"
#include "Module/FileTransfer/View/FileTransferCustomTableView.h"
#include "Module/FileTransfer/View/FileTransferInputPathView.h"
#include "Module/FileTransfer/View/FileTransferNavigationButton.h"
#include "Module/FileTransfer/View/FileTransferSentButton.h"
#include "Module/FileTransfer/View/FileTransferTableNavigationView.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Platform/DispatchQueue.h"
#include "Platform/KeyValueStore.h"
#include "Platform/LocalPlaces.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Platform/linux/LocalPlaces_linux.h"
#include "Resources/LocalizedTable.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"
#include "tests/support/MountGuard.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StoppedMount.h"

namespace stalled_mount {

namespace fs = std::filesystem;

// Lets a stopped mount run again when the guarded step has not come back after a generous while.
class StoppedMountGuard final : public MountGuard {
public:
    explicit StoppedMountGuard(StoppedMount& mount) : MountGuard([&mount] { mount.resume(); }) {}
};

inline std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 4096) & 0xff);
    return bytes;
}

class FileTransferStalledMountUnderXvfb : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyValueStore::setOpener([this](const std::string& id) {
            auto& kept = stores[id];
            if (!kept)
                kept = std::make_shared<FakeKeyValueStore>();
            return kept;
        });
        // As main() installs it.
        LocalPlaces::setShared(std::make_shared<LinuxLocalPlaces>());
        FileTransferStoreManager::shared().saveModels<FileTransferStatusListModel>({}, std::nullopt, kHomeDevice);
        KeyValueStorageManager::shared().fileTransLocalPath.set({});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        FileTransferProgramWiring::connect(delegate);
    }
    void closeWindows() override {
        if (!delegate)
            return;
        if (mount)
            mount->resume();
        const auto open = delegate->fileWindowController;
        for (const auto& window : open)
            if (window)
                window->close();
        (void)waitFor([&] { return delegate->fileWindowController.empty(); }, 20);
        KeyValueStorageManager::shared().fileTransLocalPath.set({});
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        KeyValueStore::setOpener(nullptr);
        LocalPlaces::setShared(nullptr);
    }
    void TearDown() override {
        HomeDesktopUnderXvfbTest::TearDown();
        mount.reset();
    }

    // A bindfs mount of `source` at `at` whose every look-up asks its server; false where none can be made.
    bool mountAt(const fs::path& source, const fs::path& at) {
        mount = std::make_unique<StoppedMount>(source, at, "attr_timeout=0,entry_timeout=0");
        return mount->ok();
    }

    // Opened as the home device page opens it.
    FileTransferWindowController* openWindow() {
        auto deviceModel = std::make_shared<DeviceModel>();
        deviceModel->deviceID = kHomeDevice;
        auto& rooms = ControllerRoomManager::shared();
        rooms.currentSelectDeviceId = kHomeDevice;
        rooms.switchTo(kHomeDevice);
        return FileTransferProgramWiring::openFileTransferWindow(
            delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
    }
    // Opened with the local pane at `local`, then the remote pane at the device's Default folder.
    FileTransferWindowController* openAt(const fs::path& local) {
        KeyValueStorageManager::shared().fileTransLocalPath.set({{kHomeDevice, local.string()}});
        auto* controller = openWindow();
        if (!controller)
            return nullptr;
        auto& model = modelOf(controller);
        EXPECT_TRUE(waitFor([&] { return !model.remoteFileDataSource.empty(); }));
        model.getRemoteTable("C:\\Default");
        EXPECT_TRUE(waitFor([&] { return model.currentRemotePath() == "C:\\Default"; }));
        EXPECT_TRUE(waitFor([&] { return !model.isLocalLoading(); }));
        controller->window()->activateWindow();
        EXPECT_TRUE(waitFor([&] { return controller->window()->isActiveWindow(); }));
        return controller;
    }
    static FileTransferViewModel& modelOf(FileTransferWindowController* controller) {
        return *controller->contentVC().viewModel();
    }
    static FileTransferView& viewOf(FileTransferWindowController* controller) {
        return controller->contentVC().fileTransferView();
    }
    static std::optional<std::size_t> rowNamed(const std::vector<FileTransferModel>& rows, const std::string& name) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return i;
        return std::nullopt;
    }
    void clickRow(FileTransferTableView* table, std::size_t row) {
        auto* grid = table->tableView();
        const QModelIndex index = grid->model()->index(int(row), 1);
        grid->scrollTo(index);
        XvfbApplication::settle(100);
        pressAt(grid->viewport(), grid->visualRect(index).center());
    }
    // The main queue runs what is posted to it now, within a bound that a busy machine keeps.
    static bool mainQueueRuns() {
        auto ran = std::make_shared<bool>(false);
        DispatchQueue::main().async([ran] { *ran = true; });
        return waitFor([&] { return *ran; }, 5);
    }
    // Calls wait inside the held mount (when the kernel says; true where it cannot tell). The device's answers and
    // the list's timers run meanwhile.
    bool callsWaitInMount() {
        return waitWithTimers(
            [&] {
                const auto waiting = mount->waiting();
                return !waiting || *waiting > 0;
            },
            10);
    }
    static bool rowEnded(FileTransferViewModel& model, FileTransferStatusModel::Case state) {
        return !model.statusFileDataSource.empty() && model.statusFileDataSource[0].status.state == state;
    }

    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores;
    std::unique_ptr<StoppedMount> mount;
};

} // namespace stalled_mount
