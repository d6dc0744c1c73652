// The transfer window as the program opens it (FileTransferProgramWiring, from the home device page's input), with
// its local folders on a bindfs mount whose server is held (SIGSTOP), as an NFS, sshfs or network share stalls: an
// upload from it and a download into it stalled mid-way, and the window's open while Documents stalls. The main
// queue keeps answering meanwhile, and once the mount answers the transfer goes on and ends byte for byte.

#include "tests/integration/FileTransferWindowUi/FileTransferStalledMountFixture.h"

namespace {

using namespace stalled_mount;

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
