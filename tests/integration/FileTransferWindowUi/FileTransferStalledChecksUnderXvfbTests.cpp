// Downloads sent while the local folder's mount is held, so that their check of the names already in it waits: the
// clicks given meanwhile (cancel, pause, start, pause all, start all) decide what happens once it answers, a send
// into a folder on another disk goes on at once, and the remote pane's Send does what it shows while the folder is
// listed again.

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferAction.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDiskQueue.h"
#include "Module/FileTransfer/ViewModel/FileTransferLocalWork.h"
#include "tests/integration/FileTransferWindowUi/FileTransferStalledMountFixture.h"

#include <X11/keysym.h>

namespace {

using namespace stalled_mount;
using Case = FileTransferStatusModel::Case;

class FileTransferStalledCheckUnderXvfb : public FileTransferStalledMountUnderXvfb {
protected:
    // The window at a folder of the held mount, with these files on the device.
    FileTransferWindowController* openOnMount(const std::map<std::string, std::string>& remoteFiles) {
        if (!mountAt(scratch.path() / "check-source", scratch.path() / "check-mount"))
            return nullptr;
        for (const auto& [name, bytes] : remoteFiles)
            ScratchFolder::write(device->fileSystem().defaultFolder() / name, bytes);
        auto* controller = openAt(mount->path());
        if (!controller)
            return nullptr;
        auto& model = modelOf(controller);
        EXPECT_TRUE(waitFor([&] {
            return std::all_of(remoteFiles.begin(), remoteFiles.end(), [&](const auto& file) {
                return rowNamed(model.remoteFileDataSource, file.first).has_value();
            });
        }));
        return controller;
    }
    // Picks the device's file and clicks the remote pane's Send; true once its row is in the list.
    bool send(FileTransferWindowController* controller, const std::string& name) {
        auto& model = modelOf(controller);
        auto& view = viewOf(controller);
        const auto at = rowNamed(model.remoteFileDataSource, name);
        if (!at)
            return false;
        clickRow(view.remoteTableView, *at);
        if (!waitFor([&] { return view.sentRemoteFilesButton->isEnable(); }))
            return false;
        click(view.sentRemoteFilesButton);
        return waitFor([&] { return rowOf(model, name) != nullptr; }, 10);
    }
    static const FileTransferStatusListModel* rowOf(FileTransferViewModel& model, const std::string& name) {
        for (const auto& row : model.statusFileDataSource)
            if (row.name == name)
                return &row;
        return nullptr;
    }
    static bool rowIs(FileTransferViewModel& model, const std::string& name, Case state) {
        const auto* row = rowOf(model, name);
        return row && row->status.state == state;
    }
    // The downloads the device was asked for under this name.
    std::size_t downloadsAsked(const std::string& name) {
        std::size_t count = 0;
        for (const auto& request : device->fileSystem().receivedRequests())
            if (request.has_send_request() && fs::path(request.send_request().path()).filename() == name)
                ++count;
        return count;
    }
    // Every check and disk call handed over has answered, and what it posted has run.
    bool settled() {
        return waitWithTimers(
                   [] {
                       return FileTransferDiskQueue::outstandingWork() == 0 &&
                              FileTransferLocalWork::outstandingWork() == 0;
                   },
                   30) &&
               mainQueueRuns();
    }
    // After the mount answered: a later download into the same folder goes and ends. A task that should have been
    // dropped was queued before it, so it has asked the device by then.
    void laterDownloadEnds(FileTransferWindowController* controller) {
        auto& model = modelOf(controller);
        ASSERT_TRUE(settled());
        ASSERT_TRUE(send(controller, "later.txt"));
        ASSERT_TRUE(waitWithTimers([&] { return rowIs(model, "later.txt", Case::acceptSuccess); }, 60));
        ASSERT_TRUE(settled());
        EXPECT_EQ(ScratchFolder::read(mount->source() / "later.txt"), "later");
    }
};

// A row cancelled while its check waits is gone for good: once the mount answers, nothing is asked of the device and
// nothing lands in the folder.
TEST_F(FileTransferStalledCheckUnderXvfb, ACancelGivenWhileTheNameCheckWaitsIsKept) {
    auto* controller = openOnMount({{"big.bin", pattern(SimFileSystem::kBlockSize * 25 + 9)}, {"later.txt", "later"}});
    if (!controller && !mount->ok())
        GTEST_SKIP() << "no bindfs mount can be made here";
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    mount->stop();
    std::optional<StoppedMountGuard> guard(*mount);
    ASSERT_TRUE(send(controller, "big.bin"));
    EXPECT_TRUE(callsWaitInMount());
    EXPECT_TRUE(rowIs(model, "big.bin", Case::wait));

    model.cancelItemAction(rowOf(model, "big.bin")->index, true);
    EXPECT_EQ(rowOf(model, "big.bin"), nullptr);
    EXPECT_TRUE(mainQueueRuns());
    ASSERT_FALSE(guard->returned()) << "the main queue waited for the mount";
    guard.reset();

    mount->resume();
    laterDownloadEnds(controller);
    EXPECT_EQ(downloadsAsked("big.bin"), 0u);
    EXPECT_FALSE(fs::exists(mount->source() / "big.bin"));
    EXPECT_FALSE(fs::exists(mount->source() / "big.bin.downloading"));
    EXPECT_EQ(rowOf(model, "big.bin"), nullptr);
}

// Pause All while two checks wait: both rows read paused at once and stay paused after the mount answers; nothing
// of theirs is downloaded.
TEST_F(FileTransferStalledCheckUnderXvfb, APauseAllGivenWhileTheNameChecksWaitIsKept) {
    auto* controller = openOnMount({{"first.bin", pattern(SimFileSystem::kBlockSize * 3)},
                                    {"second.bin", pattern(SimFileSystem::kBlockSize * 2 + 1)},
                                    {"later.txt", "later"}});
    if (!controller && !mount->ok())
        GTEST_SKIP() << "no bindfs mount can be made here";
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    mount->stop();
    std::optional<StoppedMountGuard> guard(*mount);
    ASSERT_TRUE(send(controller, "first.bin"));
    ASSERT_TRUE(send(controller, "second.bin"));
    EXPECT_TRUE(callsWaitInMount());

    model.stopAllItem(false);
    EXPECT_TRUE(waitWithTimers(
        [&] { return rowIs(model, "first.bin", Case::paused) && rowIs(model, "second.bin", Case::paused); }, 10));
    ASSERT_FALSE(guard->returned()) << "the main queue waited for the mount";
    guard.reset();

    mount->resume();
    laterDownloadEnds(controller);
    for (const char* name : {"first.bin", "second.bin"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(rowIs(model, name, Case::paused));
        EXPECT_EQ(downloadsAsked(name), 0u);
        EXPECT_FALSE(fs::exists(mount->source() / name));
    }
}

// Pause, Start, Pause again and Start All, each while a check waits: the row follows each click, and once the mount
// answers the file is downloaded once, whole.
TEST_F(FileTransferStalledCheckUnderXvfb, StartAndPauseGivenWhileTheNameCheckWaitsAreKept) {
    const std::string bytes = pattern(SimFileSystem::kBlockSize * 12 + 321);
    auto* controller = openOnMount({{"big.bin", bytes}});
    if (!controller && !mount->ok())
        GTEST_SKIP() << "no bindfs mount can be made here";
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    mount->stop();
    std::optional<StoppedMountGuard> guard(*mount);
    ASSERT_TRUE(send(controller, "big.bin"));
    EXPECT_TRUE(callsWaitInMount());

    const auto index = [&] { return rowOf(model, "big.bin")->index; };
    model.handleItemAction(index(), FileTransferAction::stop);
    EXPECT_TRUE(waitWithTimers([&] { return rowIs(model, "big.bin", Case::paused); }, 10));
    model.handleItemAction(index(), FileTransferAction::start);
    EXPECT_TRUE(rowIs(model, "big.bin", Case::wait));
    // The started row's own check waits behind the first one, in the same folder.
    model.handleItemAction(index(), FileTransferAction::stop);
    EXPECT_TRUE(waitWithTimers([&] { return rowIs(model, "big.bin", Case::paused); }, 10));
    model.startAllItem(false);
    EXPECT_TRUE(rowIs(model, "big.bin", Case::wait));
    EXPECT_TRUE(mainQueueRuns());
    ASSERT_FALSE(guard->returned()) << "the main queue waited for the mount";
    guard.reset();

    mount->resume();
    ASSERT_TRUE(waitWithTimers([&] { return rowIs(model, "big.bin", Case::acceptSuccess); }, 60));
    ASSERT_TRUE(settled());
    EXPECT_EQ(ScratchFolder::read(mount->source() / "big.bin"), bytes);
    EXPECT_EQ(downloadsAsked("big.bin"), 1u);
    EXPECT_EQ(model.statusFileDataSource.size(), 1u);
}

// A send into the held mount, then one into a folder on the local disk: the second is received while the first
// still waits, and the first goes on once the mount answers.
TEST_F(FileTransferStalledCheckUnderXvfb, ASendIntoAHealthyFolderGoesOnWhileAnotherFolderStalls) {
    const std::string bytes = pattern(SimFileSystem::kBlockSize * 4 + 5);
    auto* controller = openOnMount({{"big.bin", bytes}, {"healthy.txt", "healthy"}});
    if (!controller && !mount->ok())
        GTEST_SKIP() << "no bindfs mount can be made here";
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    const fs::path healthy = scratch.path() / "healthy";
    fs::create_directories(healthy);
    mount->stop();
    std::optional<StoppedMountGuard> guard(*mount);
    ASSERT_TRUE(send(controller, "big.bin"));
    EXPECT_TRUE(callsWaitInMount());

    auto* field = viewOf(controller).localTableNavigationView->fileInputPathView()->filePathTextField();
    field->setFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    field->setText(QString::fromStdString(healthy.string()));
    key(XK_Return);
    ASSERT_TRUE(waitFor([&] { return model.currentLocalPath() == healthy.string() && model.localFolderListed(); }));
    ASSERT_TRUE(send(controller, "healthy.txt"));
    EXPECT_TRUE(waitWithTimers([&] { return rowIs(model, "healthy.txt", Case::acceptSuccess); }, 15));
    EXPECT_EQ(ScratchFolder::read(healthy / "healthy.txt"), "healthy");
    EXPECT_TRUE(rowIs(model, "big.bin", Case::wait));
    ASSERT_FALSE(guard->returned()) << "the healthy folder's send waited for the mount";
    guard.reset();

    mount->resume();
    ASSERT_TRUE(waitWithTimers([&] { return rowIs(model, "big.bin", Case::acceptSuccess); }, 60));
    EXPECT_EQ(ScratchFolder::read(mount->source() / "big.bin"), bytes);
}

// The local folder is listed again (its refresh) while the mount is held: the remote pane's Send stays on, and a
// click on it queues the download into that folder, which arrives once the mount answers.
TEST_F(FileTransferStalledCheckUnderXvfb, TheRemoteSendDoesWhatItShowsWhileTheLocalFolderIsListedAgain) {
    auto* controller = openOnMount({{"wanted.txt", "wanted"}});
    if (!controller && !mount->ok())
        GTEST_SKIP() << "no bindfs mount can be made here";
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    auto& view = viewOf(controller);
    clickRow(view.remoteTableView, *rowNamed(model.remoteFileDataSource, "wanted.txt"));
    ASSERT_TRUE(waitFor([&] { return view.sentRemoteFilesButton->isEnable(); }));
    mount->stop();
    std::optional<StoppedMountGuard> guard(*mount);
    click(view.localTableNavigationView->refreshButton());
    ASSERT_TRUE(waitFor([&] { return model.isLocalLoading(); }));
    EXPECT_TRUE(callsWaitInMount());

    EXPECT_TRUE(view.sentRemoteFilesButton->isEnable());
    click(view.sentRemoteFilesButton);
    EXPECT_TRUE(waitFor([&] { return rowIs(model, "wanted.txt", Case::wait); }, 10)) << "the click did nothing";
    EXPECT_TRUE(model.isLocalLoading());
    ASSERT_FALSE(guard->returned()) << "the main queue waited for the mount";
    guard.reset();

    mount->resume();
    ASSERT_TRUE(waitWithTimers([&] { return rowIs(model, "wanted.txt", Case::acceptSuccess); }, 60));
    EXPECT_EQ(ScratchFolder::read(mount->source() / "wanted.txt"), "wanted");
}

// The places answer late (Documents lies on the held mount) while the user types a path: what was typed stays.
TEST_F(FileTransferStalledCheckUnderXvfb, PlacesThatAnswerLateLeaveWhatIsTypedInThePathField) {
    const fs::path documents = Paths::documents();
    if (!mountAt(scratch.path() / "documents-source", documents))
        GTEST_SKIP() << "no bindfs mount can be made here";
    const fs::path shown = scratch.path() / "shown";
    fs::create_directories(shown);
    mount->stop();
    std::optional<StoppedMountGuard> guard(*mount);
    KeyValueStorageManager::shared().fileTransLocalPath.set({{kHomeDevice, shown.string()}});
    auto* controller = openWindow();
    ASSERT_NE(controller, nullptr);
    auto& model = modelOf(controller);
    ASSERT_TRUE(waitFor([&] { return model.localFolderListed() && model.currentLocalPath() == shown.string(); }));
    const auto hasDocuments = [&] {
        const auto& places = model.localNaviDataSource;
        return std::any_of(places.begin(), places.end(),
                           [&](const auto& place) { return place.path == documents.string(); });
    };
    EXPECT_FALSE(hasDocuments());
    controller->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return controller->window()->isActiveWindow(); }));
    auto* field = viewOf(controller).localTableNavigationView->fileInputPathView()->filePathTextField();
    field->setFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    field->selectAll();
    type("typed");
    ASSERT_EQ(field->text().toStdString(), "typed");
    ASSERT_FALSE(guard->returned()) << "the window waited for the mount";
    guard.reset();

    mount->resume();
    ASSERT_TRUE(waitFor(hasDocuments, 20));
    EXPECT_TRUE(mainQueueRuns());
    EXPECT_EQ(field->text().toStdString(), "typed");
}

} // namespace
