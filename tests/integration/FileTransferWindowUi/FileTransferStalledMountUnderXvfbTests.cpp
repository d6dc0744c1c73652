// The transfer window as the program opens it (FileTransferProgramWiring, from the home device page's input), with
// its local folders on a bindfs mount whose server is held (SIGSTOP), as an NFS, sshfs or network share stalls: an
// upload from it and a download into it stalled mid-way, and the window's open while Documents stalls. The main
// queue keeps answering meanwhile, and once the mount answers the transfer goes on and ends byte for byte.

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

namespace fs = std::filesystem;

namespace {

// Lets a stopped mount run again when the guarded step has not come back after a generous while.
class StoppedMountGuard final : public MountGuard {
public:
    explicit StoppedMountGuard(StoppedMount& mount) : MountGuard([&mount] { mount.resume(); }) {}
};

std::string pattern(std::size_t size) {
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

// An upload from the mount: its server is held while the file's blocks are read. Windows, timers and clicks go on;
// once the mount answers the upload goes on, and the device holds the file byte for byte.
TEST_F(FileTransferStalledMountUnderXvfb, AnUploadWhoseMountStallsMidWayHoldsNothingAndEndsWhole) {
    if (!mountAt(scratch.path() / "upload-source", scratch.path() / "upload-mount"))
        GTEST_SKIP() << "no bindfs mount can be made here";
    const std::string bytes = pattern(SimFileSystem::kBlockSize * 200 + 777);
    ScratchFolder::write(mount->source() / "stalled.bin", bytes);
    auto* controller = openAt(mount->path());
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.localFileDataSource, "stalled.bin").has_value(); }));

    // From the third block on the confirms wait: the program sends as many blocks as it may leave unconfirmed, then
    // waits for room, and the stall meets the reads that follow the confirms.
    auto& files = device->fileSystem();
    files.holdAnswers([](const SimFileSystem::Request& request) {
        return request.has_file_block() && request.file_block().block_id() >= 2;
    });
    const auto blocksArrived = [&] {
        std::size_t count = 0;
        for (const auto& request : files.receivedRequests())
            count += request.has_file_block() ? 1 : 0;
        return count;
    };
    clickRow(view.localTableView, *rowNamed(model.localFileDataSource, "stalled.bin"));
    ASSERT_TRUE(waitFor([&] { return view.sentLocalFilesButton->isEnable(); }));
    click(view.sentLocalFilesButton);
    ASSERT_TRUE(waitWithTimers(
        [&] { return blocksArrived() >= 2 + std::size_t(FileTransferUploadOperation::kMaxUnconfirmedBlocks); }));
    mount->stop();

    std::optional<StoppedMountGuard> guard(*mount);
    files.releaseHeld();
    EXPECT_TRUE(callsWaitInMount());
    EXPECT_TRUE(mainQueueRuns());
    // The list's own timers run and the window takes clicks while the read waits.
    EXPECT_TRUE(waitWithTimers([&] { return rowEnded(model, FileTransferStatusModel::Case::progress); }, 5));
    click(view.remoteTableNavigationView->refreshButton());
    EXPECT_TRUE(mainQueueRuns());
    ASSERT_FALSE(guard->returned()) << "the main queue waited for the mount";
    guard.reset();
    EXPECT_EQ(model.statusFileDataSource[0].status.state, FileTransferStatusModel::Case::progress);

    mount->resume();
    ASSERT_TRUE(waitWithTimers([&] { return rowEnded(model, FileTransferStatusModel::Case::sendSuccess); }, 60));
    EXPECT_EQ(ScratchFolder::read(files.defaultFolder() / "stalled.bin"), bytes);
}

// A download into the mount: its server is held while the blocks are written. The main queue answers, the stop of
// the whole list answers at once; once the mount answers, Start goes on from what was kept and the file arrives
// byte for byte, nothing written twice.
TEST_F(FileTransferStalledMountUnderXvfb, ADownloadWhoseMountStallsMidWayHoldsNothingAndEndsWhole) {
    if (!mountAt(scratch.path() / "download-source", scratch.path() / "download-mount"))
        GTEST_SKIP() << "no bindfs mount can be made here";
    const std::string bytes = pattern(SimFileSystem::kBlockSize * 160 + 4321);
    ScratchFolder::write(device->fileSystem().defaultFolder() / "incoming.bin", bytes);
    auto* controller = openAt(mount->path());
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "incoming.bin").has_value(); }));

    clickRow(view.remoteTableView, *rowNamed(model.remoteFileDataSource, "incoming.bin"));
    ASSERT_TRUE(waitFor([&] { return view.sentRemoteFilesButton->isEnable(); }));
    click(view.sentRemoteFilesButton);
    const fs::path partial = mount->source() / "incoming.bin.downloading";
    // Held as soon as the first block is on the mount's disk.
    ASSERT_TRUE(waitWithTimers(
        [&] {
            std::error_code error;
            return fs::file_size(partial, error) >= SimFileSystem::kBlockSize && !error;
        },
        60));
    mount->stop();
    ASSERT_FALSE(fs::exists(mount->source() / "incoming.bin")) << "the download ended before the mount stalled";

    std::optional<StoppedMountGuard> guard(*mount);
    EXPECT_TRUE(callsWaitInMount());
    EXPECT_TRUE(mainQueueRuns());
    EXPECT_TRUE(waitWithTimers([&] { return rowEnded(model, FileTransferStatusModel::Case::progress); }, 5));
    model.stopAllItem(false);
    EXPECT_TRUE(waitWithTimers([&] { return rowEnded(model, FileTransferStatusModel::Case::paused); }, 10));
    EXPECT_TRUE(mainQueueRuns());
    ASSERT_FALSE(guard->returned()) << "the main queue waited for the mount";
    guard.reset();

    mount->resume();
    model.startAllItem(false);
    ASSERT_TRUE(waitWithTimers([&] { return rowEnded(model, FileTransferStatusModel::Case::acceptSuccess); }, 60));
    EXPECT_EQ(ScratchFolder::read(mount->source() / "incoming.bin"), bytes);
    EXPECT_FALSE(fs::exists(partial));
}

// The window opens at Documents, the default folder, which lies on a held mount: the window shows at once with its
// local pane loading, the remote pane's Send stays off while the local folder has no listing, and once the mount
// answers the pane lists Documents.
TEST_F(FileTransferStalledMountUnderXvfb, TheWindowOpensWhileDocumentsStallsAndSendWaitsForItsListing) {
    const fs::path documents = Paths::documents();
    if (!mountAt(scratch.path() / "documents-source", documents))
        GTEST_SKIP() << "no bindfs mount can be made here";
    ScratchFolder::write(mount->source() / "notes.txt", "n");
    ScratchFolder::write(device->fileSystem().defaultFolder() / "wanted.txt", "w");
    mount->stop();

    std::optional<StoppedMountGuard> guard(*mount);
    auto* controller = openWindow();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    EXPECT_TRUE(waitFor([&] { return !model.remoteFileDataSource.empty(); }));
    EXPECT_TRUE(mainQueueRuns());
    EXPECT_TRUE(model.isLocalLoading());
    model.getRemoteTable("C:\\Default");
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.remoteFileDataSource, "wanted.txt").has_value(); }));
    controller->window()->activateWindow();
    EXPECT_TRUE(waitFor([&] { return controller->window()->isActiveWindow(); }));
    clickRow(view.remoteTableView, *rowNamed(model.remoteFileDataSource, "wanted.txt"));
    EXPECT_TRUE(waitFor([&] { return !view.remoteTableView->selectedRowIndexes().empty(); }));
    EXPECT_FALSE(view.sentRemoteFilesButton->isEnable()) << "Send would download into a folder not listed yet";
    EXPECT_TRUE(mainQueueRuns());
    ASSERT_FALSE(guard->returned()) << "the window's open waited for the mount";
    guard.reset();

    mount->resume();
    ASSERT_TRUE(waitFor([&] { return rowNamed(model.localFileDataSource, "notes.txt").has_value(); }, 20));
    EXPECT_EQ(model.currentLocalPath(), documents.string());
    EXPECT_TRUE(waitFor([&] { return view.sentRemoteFilesButton->isEnable(); }));
    const auto& places = model.localNaviDataSource;
    EXPECT_TRUE(
        std::any_of(places.begin(), places.end(), [&](const auto& entry) { return entry.path == documents.string(); }));
    // Reopened on the stored Documents, whose place is found after the folder was set: the path field names the
    // place, not its path.
    controller->window()->close();
    ASSERT_TRUE(waitFor([&] { return delegate->fileWindowController.empty(); }, 20));
    auto* again = openWindow();
    ASSERT_NE(again, nullptr);
    auto* field = viewOf(again).localTableNavigationView->fileInputPathView()->filePathTextField();
    const auto documentsName = QString::fromStdString(LocalizedTable::text("FileTrans.documents"));
    EXPECT_TRUE(waitFor([&] { return field->text() == documentsName; })) << field->text().toStdString();
}

} // namespace
