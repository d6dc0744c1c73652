#include "Common/Clipboard/Operation/ClipboardFileReceiveCopyOperation.h"
#include "tests/Common/Clipboard/ClipboardFileFixture.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <future>
#include <sys/mount.h>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

struct PeerFile {
    std::string name;
    std::string bytes;
    bool folder = false;
};

class ClipboardFileReceiveTest : public ClipboardFileFixture {
protected:
    // The peer copies these entries: it announces them, answers the list request and pushes its segments from 1.
    uint32_t peerCopies(const std::vector<PeerFile>& files) {
        const uint32_t taskID = peerAnswersList(1);
        pushSegment(taskID, 1, files);
        EXPECT_TRUE(until([&] { return placeholder(taskID).has_value(); }));
        return taskID;
    }
    // The peer announces a file copy and answers the list request with this many segments.
    uint32_t peerAnswersList(uint32_t segments) {
        peerFiles.clear();
        peerAnnounces({{5656, "FileGroupDescriptorW"}, {7878, "FileContents"}});
        const size_t ask = lastSent(VexoPb_ClipboardRequest::kFileDescListRequest);
        const uint32_t taskID = session->sent[ask].request.clip_request().file_desc_list_request().task_id();
        VexoPb_ClipboardResponse response;
        auto* list = response.mutable_file_desc_list_response();
        list->set_task_id(taskID);
        list->set_segment_count(segments);
        list->set_err(vexo_pb::CB_SUCCEEDED);
        EXPECT_TRUE(session->answer(ask, response));
        testLoop().drain();
        return taskID;
    }
    void pushSegment(uint32_t taskID, uint32_t number, const std::vector<PeerFile>& files) {
        peerFiles.insert(peerFiles.end(), files.begin(), files.end());
        VexoPb_ClipboardRequest request;
        auto* segment = request.mutable_desc_segment();
        segment->set_task_id(taskID);
        segment->set_segment_id(number);
        for (const auto& file : files) {
            auto* descriptor = segment->add_file_descs();
            descriptor->set_file_name(file.name);
            descriptor->set_file_size(file.bytes.size());
            descriptor->set_file_attributes(file.folder ? 16 : 128);
        }
        manager->dispatchClipRequest(request);
    }
    std::optional<std::string> placeholder(uint32_t taskID) const {
        const auto task = manager->fileReceiveModel().record(taskID);
        const auto urls = manager->clipboardAbility().readAllFileUrl();
        if (!task || !task->emptyFileName || !urls || urls->empty())
            return std::nullopt;
        return task->emptyFileName;
    }
    // The file manager pastes the placeholder into the folder.
    void pasteInto(uint32_t taskID, const fs::path& folder) {
        writeFile(folder / *placeholder(taskID), "");
        watcher->created((folder / *placeholder(taskID)).string());
        testLoop().drain();
    }
    // Answers every contents request not answered yet from the peer's files; true once nothing is left to answer.
    bool serve() {
        bool any = false;
        for (size_t i = answered; i < session->sent.size(); ++i) {
            const auto& clip = session->sent[i].request.clip_request();
            if (!clip.has_file_contents_request())
                continue;
            const auto& ask = clip.file_contents_request();
            requests.push_back(ask);
            VexoPb_ClipboardResponse response;
            auto* contents = response.mutable_file_contents_response();
            contents->set_task_id(ask.task_id());
            if (withheld) {
                continue;
            }
            if (refused) {
                contents->set_err(vexo_pb::CB_FAILED);
                session->answer(i, response);
                any = true;
                continue;
            }
            const std::string& bytes = peerFiles.at(ask.list_index()).bytes;
            contents->set_data(bytes.substr(size_t(ask.pos_offset()), ask.requested_len()));
            contents->set_err(vexo_pb::CB_SUCCEEDED);
            session->answer(i, response);
            any = true;
        }
        answered = session->sent.size();
        return !any;
    }
    bool finished(uint32_t taskID) {
        return until([&] {
            serve();
            const auto task = manager->fileReceiveModel().record(taskID);
            return !task || task->result != ClipboardFileReceiveCopyState::unknow;
        });
    }
    size_t cancels() const { return session->clipRequests(VexoPb_ClipboardRequest::kCancelRequest).size(); }

    std::vector<PeerFile> peerFiles;
    std::vector<VexoPb_ClipboardFileContentsRequest> requests;
    size_t answered = 0;
    bool withheld = false;
    // The peer answers every contents request with a failure.
    bool refused = false;
};

TEST_F(ClipboardFileReceiveTest, AFileCopyIsAskedForOnlyAtLevelTwoWithBothFormats) {
    struct Case {
        const char* name;
        int level;
        std::vector<std::pair<uint32_t, std::string>> formats;
        size_t asks;
    };
    const std::vector<Case> cases{
        {"both at level 2", 2, {{5656, "FileGroupDescriptorW"}, {7878, "FileContents"}}, 1},
        {"both at level 1", 1, {{5656, "FileGroupDescriptorW"}, {7878, "FileContents"}}, 0},
        {"descriptors alone", 2, {{5656, "FileGroupDescriptorW"}}, 0},
    };
    for (const auto& c : cases) {
        session->sent.clear();
        session->setLevel(c.level);
        peerAnnounces(c.formats);
        EXPECT_EQ(session->clipRequests(VexoPb_ClipboardRequest::kFileDescListRequest).size(), c.asks) << c.name;
    }
}

TEST_F(ClipboardFileReceiveTest, APastedPlaceholderDownloadsEveryFileByteIdenticalIntoItsFolder) {
    const std::string big = pattern(358401, 3);
    const uint32_t task = peerCopies({{"big.bin", big}, {"empty.txt", ""}, {"Dir", "", true}, {"Dir/sub/c.txt", "cc"}});
    const auto urls = manager->clipboardAbility().readAllFileUrl();
    ASSERT_TRUE(urls);
    EXPECT_NE(urls->front().find(".dorvane_"), std::string::npos);
    EXPECT_EQ(watcher->watchCount(), 1u);

    pasteInto(task, home() / "Desktop");
    ASSERT_TRUE(finished(task));
    EXPECT_EQ(readFile(home() / "Desktop/big.bin"), big);
    EXPECT_TRUE(fs::is_regular_file(home() / "Desktop/empty.txt"));
    EXPECT_EQ(fs::file_size(home() / "Desktop/empty.txt"), 0u);
    EXPECT_EQ(readFile(home() / "Desktop/Dir/sub/c.txt"), "cc");

    std::vector<std::pair<uint64_t, uint32_t>> big_ranges;
    for (const auto& ask : requests) {
        EXPECT_EQ(ask.flags(), 2u);
        EXPECT_NE(ask.list_index(), 1u) << "the empty file is not asked for";
        if (ask.list_index() == 0)
            big_ranges.emplace_back(ask.pos_offset(), ask.requested_len());
    }
    EXPECT_THAT(big_ranges,
                ElementsAre(std::pair<uint64_t, uint32_t>{0, 358400}, std::pair<uint64_t, uint32_t>{358400, 1}));
    ASSERT_EQ(windows->shown.size(), 1u);
    EXPECT_THAT(windows->closed, ElementsAre(task));
    EXPECT_EQ(cancels(), 0u) << "closing a finished paste's window cancels nothing";
    ASSERT_FALSE(windows->progress.empty());
    EXPECT_EQ(windows->progress.back().process, 100);
}

TEST_F(ClipboardFileReceiveTest, ASecondCreationOrACopyInTheHomeFolderStartsNothing) {
    const uint32_t task = peerCopies({{"a.txt", "abc"}});
    const std::string name = *placeholder(task);
    writeFile(home() / name, "");
    watcher->created((home() / name).string());
    testLoop().drain();
    EXPECT_TRUE(session->clipRequests(VexoPb_ClipboardRequest::kFileContentsRequest).empty());

    pasteInto(task, home() / "Desktop");
    watcher->created((home() / "Desktop" / name).string());
    ASSERT_TRUE(finished(task));
    EXPECT_EQ(session->clipRequests(VexoPb_ClipboardRequest::kFileContentsRequest).size(), 1u);
    EXPECT_EQ(windows->shown.size(), 1u);
    testLoop().advance(1.5);
    EXPECT_TRUE(until([&] { return !fs::exists(home() / "Desktop" / name); })) << "the pasted placeholder goes";
}

TEST_F(ClipboardFileReceiveTest, PeerNamesNeverLeaveThePasteFolderAndNothingIsReplaced) {
    writeFile(home() / "Desktop/a.txt", "mine");
    fs::create_directories(scratch / "outside");
    fs::create_directory_symlink(scratch / "outside", home() / "Desktop/link");
    const uint32_t task =
        peerCopies({{"..\\x", "1"}, {"//etc/x", "2"}, {"a/../../x", "3"}, {"link/y", "4"}, {"a.txt", "theirs"}});
    pasteInto(task, home() / "Desktop");
    ASSERT_TRUE(finished(task));
    EXPECT_THAT(windows->results, ElementsAre(ClipboardFileReceiveCopyState::failed));
    EXPECT_TRUE(fs::is_empty(scratch / "outside"));
    EXPECT_FALSE(fs::exists(scratch / "x"));
    EXPECT_FALSE(fs::exists(home() / "x"));
    EXPECT_FALSE(fs::exists(home() / "Desktop/x"));
    EXPECT_EQ(readFile(home() / "Desktop/a.txt"), "mine");
    EXPECT_EQ(readFile(home() / "Desktop/a(1).txt"), "theirs");
}

TEST_F(ClipboardFileReceiveTest, StoppingMidPasteCancelsOnBothSidesAndFailsTheRunningDownloads) {
    const uint32_t task = peerCopies({{"a.bin", pattern(800000)}});
    withheld = true;
    pasteInto(task, home() / "Desktop");
    ASSERT_TRUE(until([&] { return serve(), !requests.empty(); }));

    std::vector<ClipboardOperationTaskResult> results;
    NotificationCenter::defaultCenter().post(NotificationName::pasteFileProcessWindowClose, nullptr,
                                             {{"taskID", task}});
    testLoop().drain();
    ASSERT_EQ(cancels(), 1u);
    EXPECT_EQ(session->clipRequests(VexoPb_ClipboardRequest::kCancelRequest)[0].cancel_request().task_id(), task);
    EXPECT_THAT(windows->removed, ElementsAre(task));
    EXPECT_EQ(manager->fileReceiveModel().record(task), nullptr);
    // The piece under way is still answered; no further piece is asked for.
    withheld = false;
    answered = 0;
    requests.clear();
    serve();
    testLoop().advance(1);
    EXPECT_EQ(session->clipRequests(VexoPb_ClipboardRequest::kFileContentsRequest).size(), 1u);
    EXPECT_EQ(manager->fileReceiveCopyOperationQueue().operationCount(), 0u);
}

// The disk under a paste stalls, and the user stops the paste meanwhile: what was queued behind the stalled write
// for the stopped task, its folders, its file's creation, a piece and its renaming, is dropped once the disk
// answers.
TEST(ClipboardFileReceiveCopyHelperTest, AStoppedTaskWritesNothingOfWhatWasQueuedBehindAStalledWrite) {
    ScratchFolder folder;
    auto helper = std::make_shared<ClipboardFileReceiveCopyHelper>(nullptr);
    std::promise<void> disk;
    helper->afterWrites([answers = disk.get_future().share()] { answers.wait(); });
    (void)helper->createFolder(7, folder.path().string(), "Dir/Sub");
    (void)helper->createFolder(8, folder.path().string(), "Kept");
    (void)helper->createFile("7:0", folder.path().string(), "a.txt");
    (void)helper->writeFile("7:0", std::make_shared<const std::string>("abc"), 0);
    helper->settleFile("7:0", true, {});
    // Another task's file is written as before.
    (void)helper->createFile("8:0", folder.path().string(), "b.txt");
    (void)helper->writeFile("8:0", std::make_shared<const std::string>("def"), 0);
    helper->settleFile("8:0", true, {});
    helper->discardTaskFiles(7);
    disk.set_value();

    std::promise<void> drained;
    helper->afterWrites([&] { drained.set_value(); });
    drained.get_future().wait();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names, ElementsAre("Kept", "b.txt"));
}

TEST_F(ClipboardFileReceiveTest, TooLittleFreeSpaceShowsNoSpaceAndCancelsAtThePeer) {
    const uint32_t task = peerCopies({{"huge.bin", ""}});
    manager->fileReceiveModel().record(task)->totalDataCount = int64_t(1) << 62;
    pasteInto(task, home() / "Desktop");
    // The disk is asked off the main thread.
    ASSERT_TRUE(until([&] { return !windows->results.empty(); }));
    EXPECT_THAT(windows->results, ElementsAre(ClipboardFileReceiveCopyState::noSpace));
    EXPECT_EQ(cancels(), 1u);
    EXPECT_TRUE(session->clipRequests(VexoPb_ClipboardRequest::kFileContentsRequest).empty());
}

TEST_F(ClipboardFileReceiveTest, AFailedPasteLeavesNothingUnderAFilesName) {
    // A folder on a file system of 1 MiB, filled once the paste has started.
    const fs::path full = home() / "Full";
    fs::create_directories(full);
    const bool mounted = ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=1m") == 0;
    struct Unmount {
        fs::path at;
        bool mounted;
        ~Unmount() {
            if (mounted)
                ::umount2(at.c_str(), MNT_DETACH);
        }
    } unmount{full, mounted};
    struct Case {
        const char* name;
        bool diskFills;
    };
    for (const Case& c : {Case{"the device fails the file", false}, Case{"the disk fills up", true}}) {
        if (c.diskFills && !mounted)
            continue;
        const fs::path folder = c.diskFills ? full : home() / "Desktop" / c.name;
        fs::create_directories(folder);
        answered = session->sent.size();
        requests.clear();
        const uint32_t task = peerCopies({{"sample.txt", pattern(800000, 5)}});
        withheld = true;
        const size_t from = session->sent.size();
        pasteInto(task, folder);
        ASSERT_TRUE(until([&] { return serve(), !requests.empty(); })) << c.name;
        if (c.diskFills)
            writeFile(folder / "filler", std::string(700 * 1024, 'f'));
        withheld = false;
        refused = !c.diskFills;
        answered = from;
        ASSERT_TRUE(finished(task)) << c.name;
        refused = false;
        // Nothing carries the file's name, and its partial twin goes too.
        EXPECT_TRUE(until([&] {
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().starts_with("sample"))
                    return false;
            return true;
        })) << c.name;
        EXPECT_FALSE(fs::exists(folder / "sample.txt")) << c.name;
    }
}

TEST_F(ClipboardFileReceiveTest, ClosingTheControlWindowClosesTheDevicesWindowsAndItsPlaceholderOnly) {
    const uint32_t task = peerCopies({{"a.txt", "abc"}});
    ASSERT_TRUE(placeholder(task));
    manager->stopWatchingPaste();
    manager->closeAllWindow();
    EXPECT_THAT(windows->closedDevices, ElementsAre("dev-win-01"));
    EXPECT_FALSE(manager->clipboardAbility().readAllFileUrl());
    EXPECT_EQ(watcher->watchCount(), 0u);

    const std::string other = "file://" + (home() / ".local/x/.dorvane_other12345").string();
    pasteboard->copy({item({{PasteboardType::fileUrl, other}})});
    manager->closeAllWindow();
    ASSERT_TRUE(manager->clipboardAbility().readAllFileUrl());
}

TEST_F(ClipboardFileReceiveTest, TwoEntriesOfOneNameBothFinish) {
    const uint32_t task =
        peerCopies({{"a.txt", "one"}, {"a.txt", "two"}, {"Dir", "", true}, {"Dir/b.txt", "b"}, {"Dir/b.txt", "bb"}});
    pasteInto(task, home() / "Desktop");
    ASSERT_TRUE(finished(task));
    EXPECT_EQ(manager->fileReceiveModel().record(task), nullptr) << "the finished paste's window closed";
    EXPECT_THAT(windows->closed, ElementsAre(task));
    EXPECT_TRUE(windows->results.empty());
    EXPECT_EQ(readFile(home() / "Desktop/a.txt"), "one");
    EXPECT_EQ(readFile(home() / "Desktop/a(1).txt"), "two");
    EXPECT_EQ(readFile(home() / "Desktop/Dir/b.txt"), "b");
    EXPECT_EQ(readFile(home() / "Desktop/Dir/b(1).txt"), "bb");
}

TEST_F(ClipboardFileReceiveTest, APastedFileWhoseLongestLegalNameIsTakenArrivesUnderAShortenedFreeName) {
    const std::string name = std::string(251, 'n') + ".txt";
    writeFile(home() / "Desktop" / name, "the user's");
    const uint32_t task = peerCopies({{name, "pasted"}});
    pasteInto(task, home() / "Desktop");
    ASSERT_TRUE(finished(task));
    EXPECT_TRUE(windows->results.empty()) << "the paste ended well";
    EXPECT_EQ(readFile(home() / "Desktop" / name), "the user's");
    EXPECT_EQ(readFile(home() / "Desktop" / (std::string(248, 'n') + "(1).txt")), "pasted");
}

TEST_F(ClipboardFileReceiveTest, NoSpaceCancelsATaskOnceHoweverManyChunksFindTheDiskFull) {
    const uint32_t task = peerCopies({{"a.bin", pattern(800000)}, {"b.bin", pattern(800000, 1)}});
    withheld = true;
    pasteInto(task, home() / "Desktop");
    ASSERT_TRUE(until([&] { return serve(), !requests.empty(); }));
    const auto tasks = *manager->fileReceiveModel().getFileOperationTasks(task);
    // The chunks of both files in flight come back from a full disk, each of them.
    for (int round = 0; round < 3; ++round) {
        for (const auto& file : tasks)
            manager->fileReceiveModel().handleWrittenChunk(*file, 358400, ClipboardOperationWriteFileResult::noSpace);
        testLoop().drain();
    }
    EXPECT_EQ(cancels(), 1u);
    EXPECT_EQ(std::count(windows->results.begin(), windows->results.end(), ClipboardFileReceiveCopyState::noSpace), 1);
}

TEST_F(ClipboardFileReceiveTest, ATooBigListIsRefusedOnceAndNeverOffered) {
    const uint32_t announced = peerAnswersList(1000000);
    pushSegment(announced, 1, {{"a.txt", "a"}});
    ASSERT_FALSE(session->answers.empty());
    const auto& confirm = session->answers.back().desc_segment_confirm();
    EXPECT_EQ(confirm.task_id(), announced);
    EXPECT_EQ(confirm.err(), vexo_pb::CB_FAILED) << "the peer stops sending";
    EXPECT_FALSE(manager->clipboardAbility().readAllFileUrl());
    EXPECT_EQ(manager->fileReceiveModel().record(announced), nullptr);

    // A list within the cap still goes through afterwards.
    const uint32_t task = peerCopies({{"b.txt", "b"}});
    EXPECT_EQ(session->answers.back().desc_segment_confirm().err(), vexo_pb::CB_SUCCEEDED);
    EXPECT_TRUE(placeholder(task));
}

TEST_F(ClipboardFileReceiveTest, TheWatchTakesHomeAndTheUserFoldersFirstAndItsLimitIsShown) {
    const uint32_t task = peerCopies({{"a.txt", "abc"}});
    ASSERT_TRUE(placeholder(task));
    const auto paths = watcher->watchedPaths();
    ASSERT_GE(paths.size(), 4u);
    EXPECT_EQ(paths[0], home().string());
    EXPECT_EQ(paths[1], (home() / "Desktop").string());
    EXPECT_EQ(paths[2], (home() / "Downloads").string());
    EXPECT_EQ(paths[3], (home() / "Documents").string());

    watcher->emit(FileWatchEvent{(home() / "src/deep").string(), false, false, true});
    testLoop().drain();
    EXPECT_THAT(windows->limitedDevices, ElementsAre("dev-win-01"));
    // The watch goes on: a paste on the desktop is still seen.
    pasteInto(task, home() / "Desktop");
    ASSERT_TRUE(finished(task));
    EXPECT_EQ(readFile(home() / "Desktop/a.txt"), "abc");
}

// A copier read the placeholder: unless the watch sees the copy within the bound, the paste window tells that the
// folder is not watched. A copy the watch saw, also one it ignores in the home folder, is no such paste.
TEST_F(ClipboardFileReceiveTest, APlaceholderReadButSeenNowhereIsToldOnceTheBoundPasses) {
    const double bound = ClipboardFileReceiveCopyModel::kUnwatchedPasteBound;
    struct Case {
        const char* name;
        std::optional<fs::path> seenIn;
        bool told;
    } const cases[] = {
        {"unwatched folder", std::nullopt, true},
        {"desktop", home() / "Desktop", false},
        {"home folder", home(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows->unwatchedDevices.clear();
        const size_t asked = session->clipRequests(VexoPb_ClipboardRequest::kFileContentsRequest).size();
        const uint32_t task = peerCopies({{"a.txt", "abc"}});
        const auto name = placeholder(task);
        ASSERT_TRUE(name);
        const auto folder = ClipboardFileReceiveCopyHelper::clipboardFolderPath();
        ASSERT_TRUE(folder);
        watcher->read((fs::path(*folder) / *name).string());
        // Read twice, as a copier that looks before it copies does: told once.
        watcher->read((fs::path(*folder) / *name).string());
        testLoop().drain();
        if (c.seenIn) {
            writeFile(*c.seenIn / *name, "");
            watcher->created((*c.seenIn / *name).string());
        }
        testLoop().advance(bound / 2);
        EXPECT_TRUE(windows->unwatchedDevices.empty()) << "told before the watch had its time";
        testLoop().advance(bound);
        EXPECT_EQ(windows->unwatchedDevices,
                  c.told ? std::vector<std::string>{"dev-win-01"} : std::vector<std::string>{});
        if (c.seenIn == home() / "Desktop")
            EXPECT_TRUE(finished(task));
        else
            EXPECT_EQ(session->clipRequests(VexoPb_ClipboardRequest::kFileContentsRequest).size(), asked);
        manager->closeReceiveFileAll(task);
        testLoop().drain();
    }
}

} // namespace
