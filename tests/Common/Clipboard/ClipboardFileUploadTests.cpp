#include "Common/Clipboard/Model/ClipboardFileUploadCopyModel.h"
#include "Platform/ProgramExit.h"
#include "tests/Common/Clipboard/ClipboardFileFixture.h"
#include "tests/support/HungMount.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class ClipboardFileUploadTest : public ClipboardFileFixture {
protected:
    // The user copies these items and the poll announces them.
    void copyFiles(const std::vector<fs::path>& paths) {
        std::vector<PasteboardItem> items;
        for (const auto& path : paths)
            items.push_back(item({{PasteboardType::fileUrl, FileTransferFileUntil::fileURL(path)}}));
        pasteboard->copy(items);
        manager->checkForChangesInPasteboard();
        testLoop().drain();
    }
    // The list is built off the main thread: the answer, and the first segment after a good one, come later.
    void peerAsksForList(uint32_t taskID) {
        const size_t before = segments().size();
        VexoPb_ClipboardRequest request;
        request.mutable_file_desc_list_request()->set_task_id(taskID);
        manager->dispatchClipRequest(request);
        ASSERT_TRUE(until([&] { return answered(taskID); }));
        if (listAnswer().err() == vexo_pb::CB_SUCCEEDED) {
            ASSERT_TRUE(until([&] { return segments().size() > before; }));
        }
    }
    bool answered(uint32_t taskID) const {
        return std::any_of(session->answers.begin(), session->answers.end(), [&](const auto& answer) {
            return answer.has_file_desc_list_response() && answer.file_desc_list_response().task_id() == taskID;
        });
    }
    VexoPb_ClipboardFileDescriptorListResponse listAnswer() const {
        for (size_t i = session->answers.size(); i-- > 0;) {
            if (session->answers[i].has_file_desc_list_response())
                return session->answers[i].file_desc_list_response();
        }
        ADD_FAILURE() << "no list answer";
        return {};
    }
    std::vector<VexoPb_ClipboardFileDescriptorSegment> segments() const {
        std::vector<VexoPb_ClipboardFileDescriptorSegment> found;
        for (const auto& request : session->clipRequests(VexoPb_ClipboardRequest::kDescSegment))
            found.push_back(request.desc_segment());
        return found;
    }
    void confirmSegment(int err, bool expectNext = true) {
        VexoPb_ClipboardResponse response;
        response.mutable_desc_segment_confirm()->set_err(vexo_pb::ClipboardError(err));
        const size_t before = segments().size();
        ASSERT_TRUE(session->answer(lastSent(VexoPb_ClipboardRequest::kDescSegment), response));
        testLoop().drain();
        // A confirmed segment is followed by the next, built off the main thread, while there is one.
        if (err == vexo_pb::CB_SUCCEEDED && expectNext) {
            ASSERT_TRUE(until([&] { return segments().size() > before; }));
        }
    }
    VexoPb_ClipboardFileContentsResponse askContents(uint32_t taskID, uint32_t index, uint64_t offset, uint32_t length,
                                                     uint32_t flags = 2) {
        const size_t before = session->answers.size();
        VexoPb_ClipboardRequest request;
        auto* contents = request.mutable_file_contents_request();
        contents->set_task_id(taskID);
        contents->set_list_index(index);
        contents->set_flags(flags);
        contents->set_pos_offset(offset);
        contents->set_requested_len(length);
        manager->dispatchClipRequest(request);
        EXPECT_TRUE(until([&] { return session->answers.size() > before; }));
        return session->answers.back().file_contents_response();
    }
    static std::vector<std::string> names(const VexoPb_ClipboardFileDescriptorSegment& segment) {
        std::vector<std::string> found;
        for (const auto& descriptor : segment.file_descs())
            found.push_back(descriptor.file_name());
        return found;
    }
};

TEST_F(ClipboardFileUploadTest, CopiedFilesAndFoldersBecomeOneFlatListOfNamesBelowTheCopiedFolders) {
    writeFile(scratch / "a.txt", "a");
    writeFile(scratch / "Docs/x/y.txt", "yy");
    fs::create_directories(scratch / "Docs/z");
    writeFile(scratch / "Proj/Proj2/notes.txt", "n");
    copyFiles({scratch / "a.txt", scratch / "Docs", scratch / "Proj"});
    EXPECT_THAT(announced(), ElementsAre(std::pair<uint32_t, std::string>{5656, "FileGroupDescriptorW"},
                                         std::pair<uint32_t, std::string>{7878, "FileContents"}));

    peerAsksForList(41);
    EXPECT_EQ(listAnswer().task_id(), 41u);
    EXPECT_EQ(listAnswer().segment_count(), 1u);
    EXPECT_EQ(listAnswer().err(), vexo_pb::CB_SUCCEEDED);
    ASSERT_EQ(segments().size(), 1u);
    EXPECT_EQ(segments()[0].segment_id(), 0u);
    EXPECT_THAT(names(segments()[0]), ElementsAre("a.txt", "Docs/x/y.txt", "Proj/Proj2/notes.txt"));
    const auto sent = segments();
    for (const auto& descriptor : sent[0].file_descs())
        EXPECT_EQ(descriptor.file_attributes(), 128u);
    EXPECT_EQ(sent[0].file_descs(1).file_size(), 2u);
}

TEST_F(ClipboardFileUploadTest, SegmentsLeaveOneAtATimeAndAFailedConfirmStopsTheRest) {
    for (int i = 0; i < 1501; ++i)
        writeFile(scratch / "many" / ("f" + std::to_string(i)), "");
    copyFiles({scratch / "many"});
    peerAsksForList(7);
    EXPECT_EQ(listAnswer().segment_count(), 2u);
    ASSERT_EQ(segments().size(), 1u);
    EXPECT_EQ(segments()[0].file_descs_size(), 1500);
    confirmSegment(vexo_pb::CB_SUCCEEDED);
    ASSERT_EQ(segments().size(), 2u);
    EXPECT_EQ(segments()[1].segment_id(), 1u);
    EXPECT_EQ(segments()[1].file_descs_size(), 1);
    confirmSegment(vexo_pb::CB_SUCCEEDED, false);

    session->sent.clear();
    peerAsksForList(8);
    confirmSegment(vexo_pb::CB_FAILED);
    testLoop().advance(60);
    EXPECT_EQ(segments().size(), 1u);
}

TEST_F(ClipboardFileUploadTest, SegmentsOfTwoTasksLeaveOneAtATimeTheSecondTaskAfterTheFirst) {
    for (int i = 0; i < 1501; ++i)
        writeFile(scratch / "many" / ("f" + std::to_string(i)), "");
    copyFiles({scratch / "many"});
    peerAsksForList(20);
    VexoPb_ClipboardRequest second;
    second.mutable_file_desc_list_request()->set_task_id(21);
    manager->dispatchClipRequest(second);
    ASSERT_TRUE(until([&] { return answered(21); }));

    // The peer confirms each segment as it comes; the first task's failure would let the second start as well.
    std::vector<std::pair<uint32_t, uint32_t>> order;
    for (size_t confirmed = 0; confirmed < 4; ++confirmed) {
        ASSERT_TRUE(until([&] { return segments().size() > confirmed; }));
        testLoop().drain();
        EXPECT_EQ(segments().size(), confirmed + 1) << "one segment is outstanding at a time";
        const auto segment = segments()[confirmed];
        order.emplace_back(segment.task_id(), segment.segment_id());
        size_t index = 0;
        for (size_t seen = 0; index < session->sent.size(); ++index) {
            if (session->sent[index].request.clip_request().has_desc_segment() && seen++ == confirmed)
                break;
        }
        VexoPb_ClipboardResponse response;
        response.mutable_desc_segment_confirm()->set_err(vexo_pb::CB_SUCCEEDED);
        ASSERT_TRUE(session->answer(index, response));
        testLoop().drain();
    }
    EXPECT_THAT(order, ElementsAre(std::pair<uint32_t, uint32_t>{20, 0}, std::pair<uint32_t, uint32_t>{20, 1},
                                   std::pair<uint32_t, uint32_t>{21, 0}, std::pair<uint32_t, uint32_t>{21, 1}));
}

TEST_F(ClipboardFileUploadTest, AFailedTaskLetsTheNextTaskSend) {
    writeFile(scratch / "one.txt", "1");
    copyFiles({scratch / "one.txt"});
    peerAsksForList(30);
    VexoPb_ClipboardRequest second;
    second.mutable_file_desc_list_request()->set_task_id(31);
    manager->dispatchClipRequest(second);
    ASSERT_TRUE(until([&] { return answered(31); }));
    // The confirm never comes: the request's time-out ends the first task.
    testLoop().advance(31);
    ASSERT_TRUE(until([&] { return segments().size() > 1; }));
    EXPECT_EQ(segments().back().task_id(), 31u);
}

TEST_F(ClipboardFileUploadTest, AListIsRefusedWithoutTheAnnouncedFilesOnThePasteboard) {
    writeFile(scratch / "b.txt", "b");
    const std::vector<std::pair<const char*, bool>> cases{{"no file URLs", true},
                                                          {"files copied but not announced", false}};
    uint32_t task = 100;
    for (const auto& [name, announce] : cases) {
        if (announce) {
            pasteboard->copy({item({{PasteboardType::utf8PlainText, "text"}})});
            manager->checkForChangesInPasteboard();
        } else {
            pasteboard->copy({item({{PasteboardType::fileUrl, FileTransferFileUntil::fileURL(scratch / "b.txt")}})});
        }
        peerAsksForList(++task);
        EXPECT_EQ(listAnswer().segment_count(), 0u) << name;
        EXPECT_EQ(listAnswer().err(), vexo_pb::CB_FAILED) << name;
        EXPECT_TRUE(segments().empty()) << name;
    }
}

// The device reads a backslash as a folder separator, a colon as a file's hidden stream, and holds no line break
// in a name: a copy naming one anywhere is refused whole, as an upload is, and nothing of it is published.
TEST_F(ClipboardFileUploadTest, ACopyWithABackslashInAnyNameIsRefusedWhole) {
    writeFile(scratch / "plain.txt", "p");
    writeFile(scratch / "a\\b.txt", "a");
    writeFile(scratch / "Docs/ok.txt", "o");
    writeFile(scratch / "Docs/..\\up.txt", "u");
    writeFile(scratch / "Odd\\Dir/in.txt", "i");
    writeFile(scratch / "line\nbreak.txt", "l");
    writeFile(scratch / "Notes/a:b.txt", "c");
    struct Case {
        const char* name;
        std::vector<fs::path> paths;
        std::string told;
    };
    const std::vector<Case> cases{
        {"a copied file", {scratch / "plain.txt", scratch / "a\\b.txt"}, "a\\b.txt"},
        {"a file inside a copied folder", {scratch / "Docs"}, "Docs/..\\up.txt"},
        {"a copied folder", {scratch / "Odd\\Dir"}, "Odd\\Dir/in.txt"},
        // Told on one line.
        {"a line break", {scratch / "plain.txt", scratch / "line\nbreak.txt"}, "line\\nbreak.txt"},
        {"a colon", {scratch / "Notes"}, "Notes/a:b.txt"},
    };
    uint32_t task = 300;
    for (const auto& c : cases) {
        session->sent.clear();
        session->refusedCopies.clear();
        copyFiles(c.paths);
        peerAsksForList(++task);
        EXPECT_EQ(listAnswer().err(), vexo_pb::CB_FAILED) << c.name;
        EXPECT_EQ(listAnswer().segment_count(), 0u) << c.name;
        EXPECT_TRUE(segments().empty()) << c.name;
        // The user hears which name kept the copy from the device, once.
        EXPECT_THAT(session->refusedCopies, ElementsAre(c.told)) << c.name;
    }
    // Without the odd names the same copies go.
    fs::remove(scratch / "Docs/..\\up.txt");
    copyFiles({scratch / "plain.txt", scratch / "Docs"});
    session->refusedCopies.clear();
    peerAsksForList(++task);
    EXPECT_EQ(listAnswer().err(), vexo_pb::CB_SUCCEEDED);
    ASSERT_EQ(segments().size(), 1u);
    EXPECT_THAT(names(segments()[0]), ElementsAre("plain.txt", "Docs/ok.txt"));
    EXPECT_TRUE(session->refusedCopies.empty());
}

// Names are protocol texts, which hold UTF-8 only: a Latin-1 name from an old disk is left out, the rest of the
// copy goes, and the user hears which files the device did not get.
TEST_F(ClipboardFileUploadTest, FilesWhoseNamesAreNotUtf8AreLeftOutAndNamedWhileTheRestGoes) {
    writeFile(scratch / "Docs/a.txt", "a");
    writeFile(scratch / "Docs/caf\xe9.txt", "latin");
    writeFile(scratch / "Docs/sub/b.txt", "b");
    writeFile(scratch / "r\xe9sum\xe9.pdf", "r");
    copyFiles({scratch / "Docs", scratch / "r\xe9sum\xe9.pdf"});
    peerAsksForList(61);
    EXPECT_EQ(listAnswer().err(), vexo_pb::CB_SUCCEEDED);
    ASSERT_EQ(segments().size(), 1u);
    EXPECT_THAT(names(segments()[0]), ElementsAre("Docs/a.txt", "Docs/sub/b.txt"));
    EXPECT_THAT(session->notUtf8, ElementsAre(ElementsAre("Docs/caf\uFFFD.txt", "r\uFFFDsum\uFFFD.pdf")));
    EXPECT_TRUE(session->refusedCopies.empty());
    // The files that went are served.
    const auto contents = askContents(61, 1, 0, 10);
    EXPECT_EQ(contents.err(), vexo_pb::CB_SUCCEEDED);
    EXPECT_EQ(contents.data(), "b");

    // A copy of nothing else sends nothing, and says why.
    copyFiles({scratch / "r\xe9sum\xe9.pdf"});
    peerAsksForList(62);
    EXPECT_EQ(listAnswer().err(), vexo_pb::CB_FAILED);
    EXPECT_EQ(session->notUtf8.size(), 2u);
}

TEST_F(ClipboardFileUploadTest, LinksTheWalkDoesNotFollowAreToldToTheSessionOncePerTask) {
    writeFile(scratch / "secret.txt", "s");
    writeFile(scratch / "Docs/sub/in.txt", "i");
    fs::create_directory_symlink(scratch / "Docs/sub", scratch / "Docs/alias");
    fs::create_symlink(scratch / "secret.txt", scratch / "Docs/out");
    copyFiles({scratch / "Docs"});
    peerAsksForList(51);
    EXPECT_EQ(listAnswer().err(), vexo_pb::CB_SUCCEEDED);
    ASSERT_EQ(segments().size(), 1u);
    EXPECT_THAT(names(segments()[0]), ElementsAre("Docs/alias/in.txt", "Docs/sub/in.txt"));
    EXPECT_THAT(session->leftOut, ElementsAre(ElementsAre("Docs/out")));
    confirmSegment(vexo_pb::CB_SUCCEEDED, false);
    // The peer asking again for the same list hears the same answer; the user is not told twice.
    peerAsksForList(51);
    EXPECT_EQ(session->leftOut.size(), 1u);

    // A copy of nothing but such a link sends nothing, and says why.
    writeFile(scratch / "Only/.keep", "");
    fs::remove(scratch / "Only/.keep");
    fs::create_symlink(scratch / "secret.txt", scratch / "Only/out");
    copyFiles({scratch / "Only"});
    peerAsksForList(52);
    EXPECT_EQ(listAnswer().err(), vexo_pb::CB_FAILED);
    EXPECT_THAT(session->leftOut, ElementsAre(ElementsAre("Docs/out"), ElementsAre("Only/out")));
}

TEST_F(ClipboardFileUploadTest, ContentsAreServedFromTheTaskListOnly) {
    writeFile(scratch / "k.bin", pattern(1000));
    writeFile(scratch / "gone.bin", "x");
    copyFiles({scratch / "k.bin", scratch / "gone.bin"});
    peerAsksForList(9);
    fs::remove(scratch / "gone.bin");

    const auto whole = askContents(9, 0, 0, 358400);
    EXPECT_EQ(whole.err(), vexo_pb::CB_SUCCEEDED);
    EXPECT_EQ(whole.task_id(), 9u);
    EXPECT_EQ(whole.data(), pattern(1000));

    struct Case {
        const char* name;
        uint32_t task, index;
        uint64_t offset;
        uint32_t length, flags;
    };
    const std::vector<Case> refused{
        {"offset at the end", 9, 0, 1000, 10, 2},
        {"flags 1", 9, 0, 0, 10, 1},
        {"index past the list", 9, 2, 0, 10, 2},
        {"a deleted file", 9, 1, 0, 1, 2},
        {"more than 4 MiB", 9, 0, 0, 4 * 1024 * 1024 + 1, 2},
        {"an unknown task", 10, 0, 0, 10, 2},
    };
    for (const auto& c : refused) {
        const auto answer = askContents(c.task, c.index, c.offset, c.length, c.flags);
        EXPECT_EQ(answer.err(), vexo_pb::CB_FAILED) << c.name;
        EXPECT_TRUE(answer.data().empty()) << c.name;
    }
}

TEST_F(ClipboardFileUploadTest, ACancelDropsTheTaskAndIsAnsweredEvenForUnknownTasks) {
    writeFile(scratch / "k.bin", "abc");
    copyFiles({scratch / "k.bin"});
    peerAsksForList(5);
    for (uint32_t task : {5u, 77u}) {
        VexoPb_ClipboardRequest request;
        request.mutable_cancel_request()->set_task_id(task);
        manager->dispatchClipRequest(request);
        testLoop().drain();
        ASSERT_TRUE(session->answers.back().has_cancel_response());
        EXPECT_EQ(session->answers.back().cancel_response().task_id(), task);
        EXPECT_EQ(session->answers.back().cancel_response().err(), vexo_pb::CB_SUCCEEDED);
    }
    EXPECT_EQ(askContents(5, 0, 0, 3).err(), vexo_pb::CB_FAILED);
}

// A copied folder holding a network folder whose server went away: the request and the peer's cancel are answered
// while the walk waits in it.
TEST_F(ClipboardFileUploadTest, AFolderOnAHungMountHoldsNeitherTheMainThreadNorTheCancel) {
    writeFile(scratch / "Big/a.txt", "a");
    HungMount mount(scratch / "Big/net");
    if (!mount.ok())
        GTEST_SKIP() << "no FUSE mount here";
    copyFiles({scratch / "Big"});
    VexoPb_ClipboardRequest request;
    request.mutable_file_desc_list_request()->set_task_id(61);
    {
        HungMountGuard guard(mount);
        manager->dispatchClipRequest(request);
        testLoop().drain();
        ASSERT_FALSE(guard.returned()) << "the list request waited for the walk on the main thread";
    }
    ASSERT_TRUE(until([&] { return mount.entered(); }));
    EXPECT_FALSE(answered(61));

    VexoPb_ClipboardRequest cancel;
    cancel.mutable_cancel_request()->set_task_id(61);
    manager->dispatchClipRequest(cancel);
    ASSERT_TRUE(until([&] { return answered(61); }));
    EXPECT_EQ(listAnswer().err(), vexo_pb::CB_FAILED);
    mount.release();
    testLoop().drain();
    EXPECT_TRUE(segments().empty());
}

// The walk gives up on the file past the limit: what lies behind it is never reached.
TEST_F(ClipboardFileUploadTest, ACopyOverTheLimitIsRefusedAsSoonAsTheLimitIsPassed) {
    fs::create_directories(scratch / "Big/a");
    for (size_t i = 0; i <= ClipboardFileUploadCopyModel::kMaxDescriptors; ++i)
        std::ofstream(scratch / "Big/a" / std::to_string(i));
    HungMount mount(scratch / "Big/z");
    if (!mount.ok())
        GTEST_SKIP() << "no FUSE mount here";
    copyFiles({scratch / "Big"});
    VexoPb_ClipboardRequest request;
    request.mutable_file_desc_list_request()->set_task_id(62);
    {
        HungMountGuard guard(mount);
        manager->dispatchClipRequest(request);
        ASSERT_FALSE(guard.returned()) << "the list request waited for the walk on the main thread";
    }
    // Listing 100,001 files takes a while on a slow machine or under a sanitizer; a walk that went on into the
    // mount would never answer.
    ASSERT_TRUE(testLoop().runUntil([&] { return answered(62); }, std::chrono::minutes(3)))
        << "the walk went on past the limit";
    EXPECT_EQ(listAnswer().err(), vexo_pb::CB_FAILED);
    EXPECT_EQ(listAnswer().segment_count(), 0u);
    EXPECT_FALSE(mount.entered());
    EXPECT_TRUE(segments().empty());
}

// The program ends while a copy's walk waits in a hung mount: when the mount lets go, the walk leaves without
// touching the program (a post to a main queue whose driver is gone, or a log line, would run during the process's
// own teardown).
TEST_F(ClipboardFileUploadTest, AWalkThatReturnsAfterTheProgramBeganToEndLeavesWithoutATrace) {
    writeFile(scratch / "Big/a.txt", "a");
    HungMount mount(scratch / "Big/net");
    if (!mount.ok())
        GTEST_SKIP() << "no FUSE mount here";
    copyFiles({scratch / "Big"});
    VexoPb_ClipboardRequest request;
    request.mutable_file_desc_list_request()->set_task_id(63);
    manager->dispatchClipRequest(request);
    ASSERT_TRUE(until([&] { return mount.entered(); }));
    ASSERT_EQ(ClipboardFileUploadCopyModel::walksUnderWay(), 1u);

    // As the program ends: its sessions go, then the end begins.
    manager.reset();
    testLoop().drain();
    ProgramExit::begin();
    mount.release();
    // Waited for without running the main queue, which is what would hide a post.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ClipboardFileUploadCopyModel::walksUnderWay() > 0 && std::chrono::steady_clock::now() < bound)
        std::this_thread::yield();
    const bool ended = ClipboardFileUploadCopyModel::walksUnderWay() == 0;
    const size_t posted = testLoop().pendingTasks();
    ProgramExit::resetForTesting();
    ASSERT_TRUE(ended);
    EXPECT_EQ(posted, 0u) << "the walk posted to the main queue after the end began";
}

} // namespace
