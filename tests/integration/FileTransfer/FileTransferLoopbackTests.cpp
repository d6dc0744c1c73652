// Uploads and downloads through a file-transfer window's own session, against the engine stand-in, DevService and
// a simulated device with a file system, all on loopback. Only the window is a double.

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Quarn/quarn.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/FileTransfer/FileTransferWindowDoubles.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <gmock/gmock.h>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using namespace FileTransferWindowDoubles;

// Uploads and downloads files between a scratch folder and the simulated device's default folder,
// then compares both sides byte for byte. Each test calls connect() first, which brings up the
// device, then the room, then the session. The test queues tasks on the model's upload or download
// manager and turns the loop with waitAdvancing() until the model has recorded an end. The model's
// completed and failures lists grow for the whole test unless cleared, so a wait for a later task
// has to count the earlier entries.
class FileTransferLoopbackTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        setNetworkUp(true);
        ConnectErrorRecord::shared().reset();
        // The streamer manager is shared by the whole process, so the silent handler set here is
        // taken out again in TearDown().
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
        // The managers need a weak reference to the model, so this works because the fixture
        // already holds the model in a shared_ptr.
        model->makeManagers();
        view->model = model;
    }
    void TearDown() override {
        // The manager is null when a test ended before connect() got that far. Closing a session
        // finishes on the loop, so the loop is turned until isConnecting drops, for at most ten
        // seconds. The manager goes first, then the room it runs on, then the device at the other
        // end.
        if (manager && manager->isConnecting.value()) {
            manager->removeSelfAndTerminal(false);
            (void)testLoop().runUntil([&] { return !manager->isConnecting.value(); }, std::chrono::seconds(10));
        }
        manager.reset();
        if (room)
            room->exitRoom("test over");
        if (device)
            device->leave();
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    // Moves the manual clock a step at a time, giving the loopback a moment after each step.
    static bool waitAdvancing(const std::function<bool()>& predicate, double step = 0.002) {
        // With the default step, 20000 rounds move the manual clock by 40 in total, and each round
        // waits up to 2 ms of real time, so a hopeless wait gives up after roughly 40 seconds.
        // Timers on the manual clock stand still unless somebody advances it, which is why a plain
        // runUntil() is not enough for transfers.
        for (int i = 0; i < 20000; ++i) {
            testLoop().advance(step);
            if (testLoop().runUntil(predicate, std::chrono::milliseconds(2)))
                return true;
        }
        return false;
    }

    // The device's room has to exist before the controller enters it, so the order is device,
    // room, session. Tasks may be queued once the RPC manager reports ready. The larger step of
    // 0.1 moves the manual clock fifty times faster than the default while connecting. The return
    // type is void because the ASSERT macros return without a value.
    void connect() {
        device = joinedDevice();
        ASSERT_TRUE(device);
        ASSERT_TRUE(testLoop().runUntil([&] { return device->roomState() == ConnectionControlledRoomCreated; },
                                        std::chrono::seconds(10)));
        room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        manager = startSession(*model, view, room);
        ASSERT_TRUE(waitAdvancing([&] { return manager->controlStreamerModel().pbRpcManager().isReady(); }, 0.1));
    }

    // Members are destroyed in reverse order, so the scratch folder outlives the session, the room
    // and the device.
    ScratchFolder scratch;
    // The fixture is the model's owner: the view refers to it weakly.
    std::shared_ptr<WindowModel> model = std::make_shared<WindowModel>();
    std::shared_ptr<WindowView> view = std::make_shared<WindowView>();
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<ControllerConnectRoom> room;
    std::shared_ptr<FileTransferConnectManager> manager;
};

TEST_F(FileTransferLoopbackTest, AFolderGoesUpAndComesBackByteIdentical) {
    connect();
    const fs::path local = scratch.path() / "Photos";
    // The files cover different shapes: 450000 bytes is twice 204800 with 40400 left over, b.bin
    // is exactly three times 204800, one name starts with a dot, one file lies a level deeper and
    // one has no bytes.
    write(local / "a.jpg", randomBytes(450000, 1));
    write(local / ".hidden", randomBytes(10, 2));
    write(local / "2020" / "b.bin", randomBytes(204800 * 3, 3));
    write(local / "empty.txt", "");
    fs::create_directories(local / "nothing");

    FileTransferGrouInfo up;
    up.transferIndex = 1;
    up.uuidString = "up-1";
    up.url = FileTransferFileUntil::fileURL(local);
    model->upload->addTransferTaskGroup({up});
    // Waiting for either outcome ends the wait at once on a failure, and the next line then prints
    // its domain and code. That message is evaluated just when the assertion fails, so failures[0]
    // exists whenever it is read.
    ASSERT_TRUE(waitAdvancing([&] { return !model->completed.empty() || !model->failures.empty(); }));
    ASSERT_TRUE(model->failures.empty()) << model->failures[0].first << " " << model->failures[0].second;
    EXPECT_EQ(contents(device->fileSystem().defaultFolder() / "Photos"), contents(local));

    const fs::path downloads = scratch.path() / "Downloads";
    fs::create_directories(downloads);
    model->download->setLocalDocumentsPath(downloads.string());
    FileTransferGrouInfo down;
    down.transferIndex = 2;
    down.uuidString = "down-2";
    // Device paths use this form: after the C++ escape the text is :/Default\Photos, which names
    // Photos in the device's defaultFolder().
    down.url = ":/Default\\Photos";
    model->download->addTransferTaskGroup({down});
    // The upload's entry is still in completed, so the download is finished when the list holds
    // two.
    ASSERT_TRUE(waitAdvancing([&] { return model->completed.size() == 2 || !model->failures.empty(); }));
    ASSERT_TRUE(model->failures.empty()) << model->failures[0].first << " " << model->failures[0].second;
    EXPECT_EQ(contents(downloads / "Photos"), contents(local));
    // A download is written under a name ending in .downloading, so a leftover one would mean that
    // a file was never moved to its final name.
    for (const auto& entry : fs::recursive_directory_iterator(downloads))
        EXPECT_FALSE(entry.path().string().ends_with(".downloading")) << entry.path();
}

TEST_F(FileTransferLoopbackTest, APausedUploadResumesUnderANewTaskIdFromTheDevicesBytes) {
    connect();
    const fs::path file = scratch.path() / "big.bin";
    const std::string bytes = randomBytes(204800 * 5 + 77, 4);
    write(file, bytes);
    // The pause point is set before the task is queued, so that the transfer cannot run past it.
    // The file has 1024077 bytes and the point lies at 409600.
    device->fileSystem().setPausePoint(204800 * 2);
    FileTransferGrouInfo up;
    up.transferIndex = 5;
    up.uuidString = "resumable-5";
    up.url = FileTransferFileUntil::fileURL(file);
    model->upload->addTransferTaskGroup({up});
    // Counts the requests that carry file data among everything the device has received so far.
    auto blocksSeen = [&] {
        size_t count = 0;
        for (const auto& request : device->fileSystem().receivedRequests())
            count += request.has_file_block();
        return count;
    };
    ASSERT_TRUE(waitAdvancing([&] { return blocksSeen() >= 2; }));
    model->upload->queueManager().pauseTask(5, false);
    // The paused operation has to leave the queue before the same upload is queued again. The
    // model ignores pause notices, so the empty operation list is the sign to wait for.
    ASSERT_TRUE(waitAdvancing([&] { return model->upload->queueManager().operations().empty(); }));
    device->fileSystem().setPausePoint(std::nullopt);

    // The window hands the task back with its stored file list.
    FileTransferGrouInfo again = up;
    // The index changes from 5 to 6 while uuidString stays resumable-5, copied from the first
    // task. The device's temporary folder is looked up by that string, so it is what ties both
    // runs together.
    again.transferIndex = 6;
    again.totalBytes = bytes.size();
    FileTransferOperationFileInfo stored;
    stored.url = up.url;
    stored.fileInfo.set_rel_path("big.bin");
    stored.fileInfo.set_size(bytes.size());
    again.fileInfos = std::vector<FileTransferOperationFileInfo>{stored};
    model->upload->addTransferTaskGroup({again});
    // One recorded failure does not end this wait; a second one does. The comparison of the bytes
    // below decides whether the upload really arrived.
    ASSERT_TRUE(waitAdvancing([&] { return !model->completed.empty() || model->failures.size() > 1; }));
    EXPECT_EQ(read(device->fileSystem().defaultFolder() / "big.bin"), bytes);
    std::vector<const VexoPb_FileTransferReceiveRequest*> announced;
    // The pointers in announced refer to elements of this local list, so it has to stay alive
    // until the last check.
    const auto received = device->fileSystem().receivedRequests();
    for (const auto& request : received)
        if (request.has_receive_request())
            announced.push_back(&request.receive_request());
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_NE(announced[0]->id().task_id(), announced[1]->id().task_id());
    EXPECT_EQ(announced[1]->file_op_strategy(), vexo_pb::FOS_RESUME);
    // The temporary folder may be gone or may remain empty, but must hold no leftovers. The
    // exists() test comes first because is_empty() throws for a missing path.
    EXPECT_FALSE(fs::exists(device->fileSystem().uploadTempFolder("resumable-5")) &&
                 !fs::is_empty(device->fileSystem().uploadTempFolder("resumable-5")));
}

TEST_F(FileTransferLoopbackTest, APausedDownloadKeepsItsTwinAndResumesFromIt) {
    connect();
    const std::string bytes = randomBytes(204800 * 4 + 5, 5);
    write(device->fileSystem().defaultFolder() / "report.pdf", bytes);
    const fs::path downloads = scratch.path() / "Downloads";
    fs::create_directories(downloads);
    model->download->setLocalDocumentsPath(downloads.string());
    device->fileSystem().setPausePoint(204800 * 2);
    FileTransferGrouInfo down;
    down.transferIndex = 8;
    down.uuidString = "down-8";
    down.url = ":/Default\\report.pdf";
    model->download->addTransferTaskGroup({down});
    const fs::path twin = downloads / "report.pdf.downloading";
    // The partial file must have exactly 409600 of the 819205 bytes before the pause, so that the
    // resume starts from a known place.
    ASSERT_TRUE(waitAdvancing([&] { return fs::exists(twin) && fs::file_size(twin) == 204800 * 2; }));
    model->download->queueManager().pauseTask(8, true);
    ASSERT_TRUE(waitAdvancing([&] { return model->download->queueManager().operations().empty(); }));
    ASSERT_TRUE(fs::exists(twin));
    device->fileSystem().setPausePoint(std::nullopt);

    FileTransferGrouInfo again = down;
    again.transferIndex = 9;
    // The resume point is taken from the partial file on disk. With 409600 bytes there, 409605
    // remain to be fetched.
    again.resumPoint = fs::file_size(twin);
    again.totalBytes = bytes.size();
    again.transferedBytes = again.resumPoint;
    FileTransferOperationFileInfo stored;
    // The stored entry names the remote file by its relative path and points localUrl at the
    // partial file. Size and modification time are those of the device's file, which has not
    // changed since the pause.
    stored.url = "report.pdf";
    stored.localUrl = FileTransferFileUntil::fileURL(twin);
    stored.fileInfo.set_rel_path("report.pdf");
    stored.fileInfo.set_size(bytes.size());
    stored.fileInfo.set_modified_time(static_cast<uint64_t>(
        FileTransferFileUntil::getFileDetailInfo(device->fileSystem().defaultFolder() / "report.pdf")
            .modificationTime.value_or(0)));
    again.fileInfos = std::vector<FileTransferOperationFileInfo>{stored};
    model->download->addTransferTaskGroup({again});
    ASSERT_TRUE(waitAdvancing([&] { return !model->completed.empty() || model->failures.size() > 1; }));
    // The wait can also end through failures, so completion is asserted on its own before the
    // result is read.
    ASSERT_FALSE(model->completed.empty());
    EXPECT_EQ(read(downloads / "report.pdf"), bytes);
    EXPECT_FALSE(fs::exists(twin));
}

// A file and a folder whose names exist at the target, answered override, reserve or skip, beside a task without
// a conflict whose end tells that the run is over.
TEST_F(FileTransferLoopbackTest, OverrideReserveAndSkipAtTheDeviceInBothDirections) {
    connect();
    using Handle = FileTransferFileConflictHandle;
    // One answer with the state it must leave at the target. The same three cases serve both
    // directions, since the outcome does not depend on which side is the target.
    struct Case {
        Handle answer;
        // The target's notes.txt and Photos/a.txt afterwards: true for the new bytes.
        bool replaced;
        // The name the new items arrive under beside the old ones, when kept apart.
        std::optional<std::string> notesBeside;
        std::optional<std::string> photosBeside;
    };
    const Case cases[] = {
        {Handle::override, true, std::nullopt, std::nullopt},
        {Handle::reserve, false, "notes(1).txt", "Photos(1)"},
        {Handle::skip, false, std::nullopt, std::nullopt},
    };
    const std::string oldNotes = randomBytes(1000, 11), newNotes = randomBytes(300000, 12);
    const std::string oldPhoto = randomBytes(2000, 13), newPhoto = randomBytes(210000, 14);
    const std::string fresh = randomBytes(500, 15);
    // Puts the old items at `target` and the new ones at `source`.
    const auto lay = [&](const fs::path& source, const fs::path& target) {
        // The names with (1) are removed too, because a reserve run leaves them behind and the
        // next case would find them. remove_all() accepts paths that do not exist, as on the first
        // round.
        for (const auto* name : {"notes.txt", "notes(1).txt", "Photos", "Photos(1)", "fresh.txt"}) {
            fs::remove_all(source / name);
            fs::remove_all(target / name);
        }
        write(source / "notes.txt", newNotes);
        write(source / "Photos" / "a.txt", newPhoto);
        write(source / "fresh.txt", fresh);
        write(target / "notes.txt", oldNotes);
        write(target / "Photos" / "a.txt", oldPhoto);
    };
    const auto check = [&](const Case& c, const fs::path& target, const std::string& direction) {
        // The enum value serves as an index into the name table, so a failure shows the direction
        // and the answer.
        SCOPED_TRACE(direction + " " + std::string(kFileTransferFileConflictHandleNames[size_t(c.answer)]));
        EXPECT_EQ(read(target / "notes.txt"), c.replaced ? newNotes : oldNotes);
        EXPECT_EQ(read(target / "Photos" / "a.txt"), c.replaced ? newPhoto : oldPhoto);
        EXPECT_EQ(read(target / "fresh.txt"), fresh);
        if (c.notesBeside) {
            EXPECT_EQ(read(target / *c.notesBeside), newNotes);
        }
        if (c.photosBeside) {
            EXPECT_EQ(read(target / *c.photosBeside / "a.txt"), newPhoto);
        }
        // Checked in both senses: the extra names must exist after reserve and must be absent
        // after override and skip.
        EXPECT_EQ(fs::exists(target / "notes(1).txt"), c.notesBeside.has_value());
        EXPECT_EQ(fs::exists(target / "Photos(1)"), c.photosBeside.has_value());
        for (const auto& entry : fs::recursive_directory_iterator(target))
            EXPECT_FALSE(entry.path().string().ends_with(".downloading")) << entry.path();
    };
    // Runs three tasks and waits for the fresh one and for every task not skipped.
    int64_t index = 100;
    // The order of urls matters: notes first, Photos second, the task without a conflict last. The
    // first two indexes get the case's answer and are the ones expected to be asked about.
    const auto run = [&](FileTransferManager& direction, const Case& c, const std::vector<std::string>& urls) {
        model->completed.clear();
        model->failures.clear();
        model->conflictsAsked.clear();
        model->conflictAnswers.clear();
        std::vector<FileTransferGrouInfo> tasks;
        for (const auto& url : urls) {
            FileTransferGrouInfo task;
            // The counter is shared by all runs, so indexes and the strings made from them never
            // repeat: the first run uses 101 to 103, the second 104 to 106.
            task.transferIndex = ++index;
            task.uuidString = "conflict-" + std::to_string(index);
            task.url = url;
            tasks.push_back(task);
        }
        const int64_t notes = tasks[0].transferIndex, photos = tasks[1].transferIndex;
        // The answers must be in place before the tasks are queued, because the model replies to a
        // conflict question at once with whatever the map holds.
        model->conflictAnswers = {{notes, c.answer}, {photos, c.answer}};
        direction.addTransferTaskGroup(tasks);
        // A skipped task adds nothing to completed, so one entry is expected for skip and three
        // for the other answers.
        const size_t expected = c.answer == Handle::skip ? 1u : 3u;
        ASSERT_TRUE(waitAdvancing([&] { return model->completed.size() == expected || !model->failures.empty(); }));
        ASSERT_TRUE(model->failures.empty()) << model->failures[0].first << " " << model->failures[0].second;
        // Each conflicting task is asked about exactly once, in either order, and the fresh one
        // not at all.
        EXPECT_THAT(model->conflictsAsked, testing::UnorderedElementsAre(notes, photos));
    };

    const fs::path local = scratch.path() / "Local";
    const fs::path remote = device->fileSystem().defaultFolder();
    for (const auto& c : cases) {
        lay(local, remote);
        run(*model->upload, c,
            {FileTransferFileUntil::fileURL(local / "notes.txt"), FileTransferFileUntil::fileURL(local / "Photos"),
             FileTransferFileUntil::fileURL(local / "fresh.txt")});
        check(c, remote, "up");
    }
    // The folders swap roles for the downloads: the former source becomes the target, so lay() now
    // puts the old files there and the new ones on the device.
    model->download->setLocalDocumentsPath(local.string());
    for (const auto& c : cases) {
        lay(remote, local);
        run(*model->download, c, {":/Default\\notes.txt", ":/Default\\Photos", ":/Default\\fresh.txt"});
        check(c, local, "down");
    }
}
