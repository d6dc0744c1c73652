// Downloads pushed by a scripted device: temporary twins, final names, conflicts, and paths kept in the folder.

#include "Common/ControllerRoom/SentProtoBufMessageChannel.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDownloadOperation.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/OperationQueue.h"
#include "tests/Module/FileTransfer/Engine/FakeTransferWindow.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <sstream>
#include <sys/mount.h>

namespace fs = std::filesystem;
using Which = VexoPb_FileTransferFtpRequest::WhichCase;

namespace {

// The default time of 100 equals the default in ask(), so a listed file and its ask agree unless a
// test passes another value on purpose.
VexoPb_FileInfo fileInfo(const std::string& relPath, uint64_t size, uint64_t modified = 100) {
    VexoPb_FileInfo info;
    info.set_rel_path(relPath);
    info.set_size(size);
    info.set_modified_time(modified);
    return info;
}

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// proves that the file exists.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Every item below the folder with the text of each regular file, links not followed.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // Folders and links are entered with empty text. Comparing two snapshots thus shows added,
    // removed and renamed items as well as changed file contents.
    std::map<std::string, std::string> items;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        items[entry.path().lexically_relative(folder).string()] =
            fs::is_regular_file(entry.symlink_status()) ? read(entry.path()) : std::string();
    return items;
}

// Returns the path it wrote, so that a case's lambda can create an item and name it in one
// expression.
fs::path made(const fs::path& file, const std::string& text) {
    ScratchFolder::write(file, text);
    return file;
}

std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    // The i / 251 term keeps the bytes from repeating every 256: byte 0 is 0, while byte 256 is
    // (1792 + 1) & 0xff = 1. A block written at the wrong offset or in the wrong order therefore
    // changes the content instead of matching by chance.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    // Folders are listed too, which is why expectations name both "Photos" and "Photos/a.jpg".
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Drives one download operation by playing the device: start() runs it up to the answered file
// list, then ask(), block() and complete() deliver what the device would push. Each step settles
// before it returns, so a test can look at the disk and at the window's records straight away.
class FileTransferDownloadTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(downloads());
        fs::create_directories(outside());
    }
    // Lets disk work and main queue tasks that are still under way finish while the fixture's
    // members exist, since they are destroyed after this returns.
    void TearDown() override { settle(); }

    fs::path downloads() const { return scratch.path() / "Downloads"; }
    fs::path outside() const { return scratch.path() / "Outside"; }

    // Runs a fresh task up to the point where the device has answered with its folder name and
    // files. An empty folder name means the files go directly into the download folder. The index
    // 9 set here is the one tests find in window->completed.
    std::shared_ptr<FileTransferDownloadOperation>
    start(const std::string& folder, const std::vector<VexoPb_FileInfo>& files,
          FileTransferFileConflictHandle choice = FileTransferFileConflictHandle::none) {
        FileTransferGrouInfo info;
        info.transferIndex = 9;
        info.url = ":/C:%5CData";
        info.localDocumentsPath = downloads().string();
        info.conflictStrategy = choice;
        operation = std::make_shared<FileTransferDownloadOperation>(info);
        operation->delegate = window;
        queue.addOperation(operation);
        // The operation has to have sent its request before the next call, because answerLast
        // fails the test when nothing waits.
        settle();
        window->answerLast(Which::kSendRequest, ftpAnswer([&](auto& r) {
                               auto* answer = r.mutable_send_response();
                               answer->set_err(vexo_pb::FT_SUCCEEDED);
                               answer->set_folder_name(folder);
                               for (const auto& file : files)
                                   *answer->add_files() = file;
                           }));
        settle();
        return operation;
    }
    // Delivers a request straight to the operation, as if the device had sent it, and waits for
    // the disk work it causes. The current operation is used, so start() or an assignment must
    // come first.
    void push(const std::function<void(VexoPb_FileTransferFtpRequest&)>& fill) {
        VexoPb_FileTransferFtpRequest request;
        fill(request);
        operation->receivePeerRequest(request);
        settle();
    }
    // The task id is taken from the operation, as an ask for another task is ignored. File indices
    // count from 1 in the order of the device's list.
    void ask(int32_t index, uint64_t size, uint64_t modified = 100) {
        push([&](auto& r) {
            r.mutable_file_ask()->mutable_id()->set_task_id(operation->taskId());
            r.mutable_file_ask()->mutable_id()->set_file_index(index);
            r.mutable_file_ask()->set_file_size(size);
            r.mutable_file_ask()->set_last_modified(modified);
        });
    }
    // Block ids count from 0 within a file and the data is sent as given, so a test can pass sizes
    // or indices that do not fit.
    void block(int32_t index, int32_t id, const std::string& data) {
        push([&](auto& r) {
            r.mutable_file_block()->mutable_id()->set_task_id(operation->taskId());
            r.mutable_file_block()->mutable_id()->set_file_index(index);
            r.mutable_file_block()->set_block_id(id);
            r.mutable_file_block()->set_data(data);
        });
    }
    // Index -1 stands for the task as a whole, and a file's own index ends just that file. Another
    // error than FT_SUCCEEDED reports that the device gave up.
    void complete(int32_t index, vexo_pb::FileTransferError error = vexo_pb::FT_SUCCEEDED) {
        push([&](auto& r) {
            r.mutable_complete()->mutable_id()->set_task_id(operation->taskId());
            r.mutable_complete()->mutable_id()->set_file_index(index);
            r.mutable_complete()->set_error(error);
        });
    }
    // Searches backwards past block confirms and results, and gives nullptr when the current
    // window has seen no file confirm. The pointer leads into window->responses, so call it again
    // after each step that may add a response or replace the window.
    [[nodiscard]] const VexoPb_FileTransferConfirm* lastConfirm() const {
        for (auto it = window->responses.rbegin(); it != window->responses.rend(); ++it)
            if (it->file_transfer_ftp_response().has_file_confirm())
                return &it->file_transfer_ftp_response().file_confirm();
        return nullptr;
    }

    // Declared first and so destroyed last: the operation, the queue and the window are gone
    // before the scratch folder is.
    ScratchFolder scratch;
    std::shared_ptr<FakeTransferWindow> window = std::make_shared<FakeTransferWindow>();
    OperationQueue queue{3, DispatchQueue::main()};
    std::shared_ptr<FileTransferDownloadOperation> operation;
};

TEST_F(FileTransferDownloadTest, AFileIsReceivedAsItsTwinAndMovedToItsNameAtItsComplete) {
    start("", {fileInfo("report.pdf", 6)});
    // A fresh run asks from file index 1 and sends no list data. A resumed run does send list
    // data, which the tests for resuming check.
    const auto send = window->of(Which::kSendRequest);
    ASSERT_EQ(send.size(), 1u);
    EXPECT_EQ(send[0]->request.send_request().id().file_index(), 1);
    EXPECT_TRUE(send[0]->request.send_request().list_data().empty());
    ask(1, 6);
    ASSERT_NE(lastConfirm(), nullptr);
    EXPECT_EQ(lastConfirm()->err(), vexo_pb::FT_SUCCEEDED);
    block(1, 0, "abc");
    block(1, 1, "def");
    // After both blocks the content is complete, yet it still lies under the temporary name. It
    // takes the final name at the file's complete, so a half-received file is not mistaken for a
    // finished one.
    EXPECT_EQ(listing(downloads()), std::vector<std::string>{"report.pdf.downloading"});
    complete(1);
    EXPECT_EQ(listing(downloads()), std::vector<std::string>{"report.pdf"});
    EXPECT_EQ(read(downloads() / "report.pdf"), "abcdef");
    // Ending the one file does not end the task; the device closes it with index -1, and the
    // window then has transfer 9 as completed.
    complete(-1);
    EXPECT_EQ(window->completed, std::vector<int64_t>{9});
    // Every block was confirmed with its length, and the task's complete answered with file index -1.
    int confirms = 0;
    // The confirms carry the length of their own block, 3 each for "abc" and "def", rather than
    // the running total of 6.
    for (const auto& response : window->responses)
        if (response.file_transfer_ftp_response().has_block_confirm()) {
            ++confirms;
            EXPECT_EQ(response.file_transfer_ftp_response().block_confirm().block_len(), 3);
        }
    EXPECT_EQ(confirms, 2);
    EXPECT_EQ(window->responses.back().file_transfer_ftp_response().result().id().file_index(), -1);
    EXPECT_TRUE(operation->isFinished());
}

TEST_F(FileTransferDownloadTest, AFolderUnderReserveBesideAnExistingOneBecomesANumberedFolder) {
    fs::create_directories(downloads() / "Photos");
    // Under reserve the existing folder is left alone and the new one gets the first free number,
    // so a.jpg lands in "Photos(1)" and "Photos" stays empty.
    start("Photos", {fileInfo("a.jpg", 1)}, FileTransferFileConflictHandle::reserve);
    ask(1, 1);
    block(1, 0, "x");
    complete(1);
    EXPECT_EQ(read(downloads() / "Photos(1)" / "a.jpg"), "x");
    EXPECT_TRUE(fs::is_empty(downloads() / "Photos"));
}

TEST_F(FileTransferDownloadTest, ACancelledCompleteFailsTheTaskAndRemovesTheTwin) {
    start("", {fileInfo("report.pdf", 6)});
    ask(1, 6);
    block(1, 0, "abc");
    // The device gives up after 3 of 6 bytes. The run ends with one failure and the temporary file
    // goes too, since this was a fresh download.
    complete(1, vexo_pb::FT_CANCELED);
    ASSERT_EQ(window->failures.size(), 1u);
    EXPECT_EQ(window->failures[0].domain, "Complete Error");
    EXPECT_EQ(window->failures[0].code, 7);
    EXPECT_TRUE(listing(downloads()).empty());
}

TEST_F(FileTransferDownloadTest, PeerPathsNeverReachOutsideTheFolder) {
    // The link lies inside the download folder but leads out of it, so a check on the path's text
    // alone would accept "link/x".
    fs::create_directory_symlink(outside(), downloads() / "link");
    struct Case {
        const char* folder;
        const char* relPath;
        std::string domain;
        int code;
    };
    // The first four fail when the file is asked for, the last two already when the task's folder
    // is made. "%252e%252e/x" covers repeated decoding: one pass gives "%2e%2e/x", a second gives
    // "../x".
    const Case cases[] = {
        {"", "..\\x", "create file error", -1},      {"", "%252e%252e/x", "create file error", -1},
        {"", "C:\\x", "create file error", -1},      {"", "link/x", "create file error", -1},
        {"..", "x", "create Directory fail", -2202}, {"link", "x", "create Directory fail", -2202},
    };
    for (const auto& c : cases) {
        // A new window for each case starts the counts at zero, so exactly one failure can be
        // demanded each time.
        window = std::make_shared<FakeTransferWindow>();
        start(c.folder, {fileInfo(c.relPath, 1)});
        // The cases with a bad folder have failed inside start(), before any file could be asked
        // for. The others go on past the refused ask: the block and the complete that follow must
        // neither create the file nor add a second failure.
        if (window->failures.empty()) {
            ask(1, 1);
            ASSERT_NE(lastConfirm(), nullptr) << c.relPath;
            EXPECT_NE(lastConfirm()->err(), vexo_pb::FT_SUCCEEDED) << c.relPath;
            block(1, 0, "x");
            complete(1);
        }
        ASSERT_EQ(window->failures.size(), 1u) << c.folder << " " << c.relPath;
        EXPECT_EQ(window->failures[0].domain, c.domain) << c.relPath;
        EXPECT_EQ(window->failures[0].code, c.code) << c.relPath;
        EXPECT_TRUE(fs::is_empty(outside())) << c.relPath;
        // This is where "../x" would end up when taken relative to the download folder.
        EXPECT_FALSE(fs::exists(scratch.path() / "x")) << c.relPath;
    }
}

TEST_F(FileTransferDownloadTest, AsksThatDoNotFitAreRefusedWithAFailureCode) {
    struct Case {
        int32_t index;
        uint64_t modified;
        std::string domain;
        int code;
    };
    // With three files listed, -1 and 4 name none of them. The last case names a listed file, but
    // its time of 101 differs from the 100 in the list, so the file has changed since the device
    // listed it.
    const Case cases[] = {
        {-1, 100, "ask fileIndex not find", -1},
        {4, 100, "ask fileIndex not find", -1},
        {1, 101, "File-Prepare", -2105},
    };
    for (const auto& c : cases) {
        window = std::make_shared<FakeTransferWindow>();
        start("", {fileInfo("a", 1), fileInfo("b", 1), fileInfo("c", 1)});
        ask(c.index, 1, c.modified);
        ASSERT_NE(lastConfirm(), nullptr);
        // A refusal carries resume point 0 along with its error, so it does not suggest that part
        // of the file is already held.
        EXPECT_EQ(lastConfirm()->resume_point(), 0u);
        EXPECT_NE(lastConfirm()->err(), vexo_pb::FT_SUCCEEDED);
        ASSERT_EQ(window->failures.size(), 1u) << c.index;
        EXPECT_EQ(window->failures[0].domain, c.domain);
        EXPECT_EQ(window->failures[0].code, c.code);
    }
}

TEST_F(FileTransferDownloadTest, AnAskTakesTheFileItsIndexNamesAndIndicesBelowOneTakeTheFirst) {
    struct Case {
        int32_t index;
        std::optional<std::string> received;
    };
    // Of three files, 1 takes "a" and 3 takes "c", while 0 and -5 fall back to the first. -1 is
    // the exception below one: it means the whole task, so as an ask it finds no file, just as 4
    // past the end does.
    const Case cases[] = {
        {0, "a"}, {-5, "a"}, {1, "a"}, {3, "c"}, {-1, std::nullopt}, {4, std::nullopt},
    };
    for (const auto& c : cases) {
        window = std::make_shared<FakeTransferWindow>();
        // Most cases receive "a". A copy left by the case before would make the next one arrive
        // under a numbered name.
        fs::remove_all(downloads());
        fs::create_directories(downloads());
        start("", {fileInfo("a", 1), fileInfo("b", 1), fileInfo("c", 1)});
        ask(c.index, 1);
        ASSERT_NE(lastConfirm(), nullptr) << c.index;
        if (!c.received) {
            EXPECT_NE(lastConfirm()->err(), vexo_pb::FT_SUCCEEDED) << c.index;
            EXPECT_EQ(lastConfirm()->resume_point(), 0u) << c.index;
            ASSERT_EQ(window->failures.size(), 1u) << c.index;
            EXPECT_EQ(window->failures[0].domain, "ask fileIndex not find") << c.index;
            continue;
        }
        EXPECT_EQ(lastConfirm()->err(), vexo_pb::FT_SUCCEEDED) << c.index;
        // The confirm repeats the index as the device sent it, for example -5 and not the 1 it was
        // taken as. The block and the complete below go on using that same index.
        EXPECT_EQ(lastConfirm()->id().file_index(), c.index) << "the ask's id is echoed";
        block(c.index, 0, "x");
        complete(c.index);
        EXPECT_TRUE(window->failures.empty()) << c.index;
        EXPECT_EQ(listing(downloads()), std::vector<std::string>{*c.received}) << c.index;
        // One of three files has arrived, so the run is still open. It is cancelled before the
        // next case empties the folder and puts another operation in its place.
        operation->cancelTransfer(true);
        settle();
    }
}

// Override may delete the folder it replaces, which makes the path it resolves to critical. Here
// "a\b" reads as folder b inside a, and a is a link, so following it would delete Outside/b with
// the user's file in it.
TEST_F(FileTransferDownloadTest, OverrideRemovesAFolderOnlyInsideTheDownloadFolderAndNeverThroughALink) {
    fs::create_directories(outside() / "b");
    ScratchFolder::write(outside() / "b" / "keep.txt", "keep");
    fs::create_directory_symlink(outside(), downloads() / "a");
    start("a\\b", {fileInfo("new.txt", 1)}, FileTransferFileConflictHandle::override);
    ASSERT_EQ(window->failures.size(), 1u);
    EXPECT_EQ(window->failures[0].domain, "create Directory fail");
    EXPECT_EQ(window->failures[0].code, -2202);
    // The refusal must come before any deletion: the file behind the link, the link itself and the
    // folder it leads to are all still there.
    EXPECT_EQ(read(outside() / "b" / "keep.txt"), "keep");
    EXPECT_TRUE(fs::is_symlink(downloads() / "a"));
    EXPECT_TRUE(operation->isFinished());
    // The peer hears once that this run is over.
    EXPECT_EQ(window->of(Which::kComplete).size(), 1u);
}

TEST_F(FileTransferDownloadTest, OverrideReplacesAnExistingFolderOfTheSameName) {
    // A folder task over a folder: the old contents go, a link inside is removed and not followed.
    ScratchFolder::write(downloads() / "Photos" / "old.jpg", "old");
    ScratchFolder::write(outside() / "keep.txt", "keep");
    fs::create_directory_symlink(outside(), downloads() / "Photos" / "elsewhere");
    start("Photos", {fileInfo("a.jpg", 1)}, FileTransferFileConflictHandle::override);
    ask(1, 1);
    block(1, 0, "x");
    complete(1);
    complete(-1);
    EXPECT_TRUE(window->failures.empty());
    // The exact listing also proves that the link "elsewhere" and old.jpg are gone, while the file
    // behind the link is read back unchanged on the next line.
    EXPECT_EQ(listing(downloads()), (std::vector<std::string>{"Photos", "Photos/a.jpg"}));
    EXPECT_EQ(read(outside() / "keep.txt"), "keep");

    // A file over a folder that holds its name.
    window = std::make_shared<FakeTransferWindow>();
    // The name the file needs is held by a folder with something in it. With an empty folder name
    // the conflict concerns the file itself, so the whole inner folder gives way to a regular
    // file.
    ScratchFolder::write(downloads() / "report.pdf" / "inner.txt", "inner");
    start("", {fileInfo("report.pdf", 3)}, FileTransferFileConflictHandle::override);
    ask(1, 3);
    block(1, 0, "pdf");
    complete(1);
    EXPECT_TRUE(window->failures.empty());
    EXPECT_TRUE(fs::is_regular_file(downloads() / "report.pdf"));
    EXPECT_EQ(read(downloads() / "report.pdf"), "pdf");
}

TEST_F(FileTransferDownloadTest, NoSpaceEndsTheRunOnceWhateverTheDeviceSendsAfter) {
    // The size lies just below the top of uint64_t: adding 2 to it already wraps round to 0. A
    // space check that adds to the announced size would find room, so this also covers the
    // overflow.
    start("", {fileInfo("huge", std::numeric_limits<uint64_t>::max() - 1), fileInfo("b", 1)});
    ask(1, std::numeric_limits<uint64_t>::max() - 1);
    block(1, 0, "x");
    // The second file is one byte and would fit. It still must not start, because the run has
    // ended, and neither its ask nor its block may add a failure or another complete.
    ask(2, 1);
    block(2, 0, "y");
    ASSERT_EQ(window->failures.size(), 1u);
    EXPECT_EQ(window->failures[0].domain, "disk space not available");
    EXPECT_EQ(window->failures[0].code, -2201);
    const auto completes = window->of(Which::kComplete);
    ASSERT_EQ(completes.size(), 1u);
    // The device is told the reason, so its side can report lack of space rather than a plain
    // stop.
    EXPECT_EQ(completes[0]->request.complete().error(), vexo_pb::FT_OUT_OF_DISK_SPACE);
    EXPECT_TRUE(listing(downloads()).empty());
}

TEST_F(FileTransferDownloadTest, ABlockWithoutAnAcceptedAskOrOverTheCapFailsUnconfirmed) {
    start("", {fileInfo("a", 1)});
    // The file is listed, but it was not asked for, so there is no open temporary file to write to
    // and the block fails with -4.
    block(1, 0, "x");
    ASSERT_EQ(window->failures.size(), 1u);
    EXPECT_EQ(window->failures[0].code, -4);
    window = std::make_shared<FakeTransferWindow>();
    start("", {fileInfo("big", 1)});
    ask(1, 1);
    // One byte above the largest block that is accepted. The failed block gets no confirm, as a
    // confirm would tell the device that the data was taken, and the temporary file from the ask
    // is removed.
    block(1, 0, std::string(FileTransferDownloadOperation::kMaxBlockBytes + 1, 'z'));
    ASSERT_EQ(window->failures.size(), 1u);
    for (const auto& response : window->responses)
        EXPECT_FALSE(response.file_transfer_ftp_response().has_block_confirm());
    EXPECT_TRUE(listing(downloads()).empty());
}

TEST_F(FileTransferDownloadTest, AnAskBeforeTheAnswerWaitsAndOtherTasksAreIgnored) {
    // Set up by hand rather than with start(), because the ask has to arrive while the operation's
    // own request is still unanswered.
    FileTransferGrouInfo info;
    info.transferIndex = 9;
    info.url = ":/a";
    info.localDocumentsPath = downloads().string();
    operation = std::make_shared<FileTransferDownloadOperation>(info);
    operation->delegate = window;
    queue.addOperation(operation);
    settle();
    // The file list is not known yet, so the ask can be neither accepted nor refused. It is held
    // back and answered once the list has come.
    ask(1, 2);
    EXPECT_EQ(lastConfirm(), nullptr);
    VexoPb_FileTransferFtpRequest other;
    // Same file index but a foreign task id, so the id alone decides that this ask is dropped.
    other.mutable_file_ask()->mutable_id()->set_task_id(operation->taskId() + 1);
    other.mutable_file_ask()->mutable_id()->set_file_index(1);
    operation->receivePeerRequest(other);
    window->answerLast(Which::kSendRequest, ftpAnswer([](auto& r) {
                           r.mutable_send_response()->set_err(vexo_pb::FT_SUCCEEDED);
                           *r.mutable_send_response()->add_files() = fileInfo("a", 2);
                       }));
    settle();
    ASSERT_NE(lastConfirm(), nullptr);
    EXPECT_EQ(lastConfirm()->err(), vexo_pb::FT_SUCCEEDED);
    EXPECT_TRUE(fs::exists(downloads() / "a.downloading"));
    int confirms = 0;
    // Adds 0 or 1 for each response. A total of 1 means the waiting ask was answered once and the
    // foreign one not at all.
    for (const auto& response : window->responses)
        confirms += response.file_transfer_ftp_response().has_file_confirm();
    EXPECT_EQ(confirms, 1);
}

TEST_F(FileTransferDownloadTest, AResumedRunThatCannotReachThePeerKeepsItsPartialFileAndOtherFailuresDropIt) {
    struct Case {
        const char* name;
        bool lost;
        bool kept;
    };
    // A lost request says nothing about the file, so the partial data is kept for another attempt.
    // A refusal is a definite answer from the device, and the partial file is dropped.
    const Case cases[] = {{"lost request", true, true}, {"refused", false, false}};
    for (const auto& c : cases) {
        window = std::make_shared<FakeTransferWindow>();
        const fs::path twin = downloads() / "report.pdf.downloading";
        // The temporary stream is closed at the end of this statement, so the three bytes are on
        // disk before the operation looks at them.
        std::ofstream(twin, std::ios::binary) << "abc";
        FileTransferGrouInfo info;
        info.transferIndex = 3;
        info.url = ":/report.pdf";
        info.localDocumentsPath = downloads().string();
        // The record of an interrupted file: its entry on the device, the temporary file as a file
        // URL, and the listed size and time. Together with the resume point of 3, the length of
        // "abc", it makes this a resumed run of a 6 byte file.
        FileTransferOperationFileInfo stored;
        stored.url = "report.pdf";
        stored.localUrl = FileTransferFileUntil::fileURL(twin);
        stored.fileInfo = fileInfo("report.pdf", 6);
        info.fileInfos = std::vector<FileTransferOperationFileInfo>{stored};
        info.resumPoint = 3;
        operation = std::make_shared<FileTransferDownloadOperation>(info);
        operation->delegate = window;
        queue.addOperation(operation);
        settle();
        const auto send = window->of(Which::kSendRequest);
        ASSERT_EQ(send.size(), 1u) << c.name;
        EXPECT_FALSE(send[0]->request.send_request().list_data().empty()) << c.name;
        if (c.lost)
            window->failLast(Which::kSendRequest, Error("PbApiError", 2, "timed out"));
        else
            window->answerLast(Which::kSendRequest, ftpAnswer([](auto& r) {
                                   r.mutable_send_response()->set_err(vexo_pb::FT_FILE_NOT_FOUND);
                               }));
        settle();
        ASSERT_EQ(window->failures.size(), 1u) << c.name;
        // The lost request is reported under the engine's own code -2104 instead of the 2 it was
        // rejected with; the device's refusal arrives as 9.
        EXPECT_EQ(window->failures[0].code, c.lost ? -2104 : 9) << c.name;
        EXPECT_EQ(fs::exists(twin), c.kept) << c.name;
    }
}

TEST_F(FileTransferDownloadTest, AResumedRunWritesAndRemovesOnlyItsOwnPartialFile) {
    // What an edited or stale task record may name as the interrupted file's temporary file.
    struct Case {
        const char* name;
        std::function<fs::path()> make;
    };
    // Each lambda creates the item and returns the path that the record will claim as its
    // temporary file. The first two lack the temporary ending, the third has it but lies outside
    // the folder, and the fourth has the right name in the right place but is a link.
    const Case cases[] = {
        {"a folder", [&] { return made(downloads() / "Photos" / "a.jpg", "photo").parent_path(); }},
        {"a finished file", [&] { return made(downloads() / "report.pdf", "user's"); }},
        {"a twin outside the folder", [&] { return made(outside() / "report.pdf.downloading", "other's"); }},
        {"a link to a twin outside",
         [&] {
             ScratchFolder::write(outside() / "secret.downloading", "secret");
             fs::create_symlink(outside() / "secret.downloading", downloads() / "secret.downloading");
             return downloads() / "secret.downloading";
         }},
    };
    // Refused before any file, and refused at the first ask after a successful answer.
    for (const bool reachesAsk : {false, true}) {
        for (const auto& c : cases) {
            fs::remove_all(downloads());
            fs::remove_all(outside());
            fs::create_directories(downloads());
            fs::create_directories(outside());
            const fs::path stored = c.make();
            // Taken after the item exists and over the whole scratch folder, so that a change in
            // either Downloads or Outside is found.
            const auto before = snapshot(scratch.path());
            window = std::make_shared<FakeTransferWindow>();
            FileTransferGrouInfo info;
            info.transferIndex = 3;
            info.url = ":/report.pdf";
            info.localDocumentsPath = downloads().string();
            FileTransferOperationFileInfo entry;
            entry.url = "report.pdf";
            entry.localUrl = FileTransferFileUntil::fileURL(stored);
            entry.fileInfo = fileInfo("report.pdf", 6);
            info.fileInfos = std::vector<FileTransferOperationFileInfo>{entry};
            info.resumPoint = 3;
            operation = std::make_shared<FileTransferDownloadOperation>(info);
            operation->delegate = window;
            queue.addOperation(operation);
            settle();
            window->answerLast(Which::kSendRequest, ftpAnswer([&](auto& r) {
                                   // A refused request leads to the cleanup of a partial file, a
                                   // successful one to writing into it. Both paths have to spare a
                                   // file that the record names wrongly.
                                   r.mutable_send_response()->set_err(reachesAsk ? vexo_pb::FT_SUCCEEDED
                                                                                 : vexo_pb::FT_FILE_NOT_FOUND);
                                   if (reachesAsk)
                                       *r.mutable_send_response()->add_files() = fileInfo("report.pdf", 6);
                               }));
            settle();
            if (reachesAsk) {
                // The device acts as if the resume had worked: "def" would be the rest after 3
                // bytes, and the cancelled complete would remove a partial file that belongs to
                // the run. Here neither may touch the named item.
                ask(1, 6);
                block(1, 0, "def");
                complete(1, vexo_pb::FT_CANCELED);
            }
            ASSERT_EQ(window->failures.size(), 1u) << c.name << " " << reachesAsk;
            EXPECT_TRUE(operation->isFinished()) << c.name;
            // Compares contents too, so bytes appended to the user's file would show as clearly as
            // a deleted one.
            EXPECT_EQ(snapshot(scratch.path()), before) << c.name << " " << reachesAsk;
        }
    }
}

TEST_F(FileTransferDownloadTest, AnItemAtTheFinalNameIsKeptAndTheFileTakesTheNextFreeName) {
    // The name is only taken by the move itself, also when the folder the run writes in was moved meanwhile and
    // its old path says the name is free.
    struct Case {
        const char* name;
        const char* folder;
        std::function<fs::path()> beforeComplete;
        std::vector<std::string> after;
    };
    // In the second case "Photos" is renamed while the file is being received. The old path
    // Photos/a.jpg looks free, but the file is renamed inside the folder where it really lies, now
    // "Moved", and there the name is taken.
    const Case cases[] = {
        {"created at the final name", "", [&] { return made(downloads() / "a.jpg", "user's"); }, {"a(1).jpg", "a.jpg"}},
        {"in the moved folder",
         "Photos",
         [&] {
             fs::rename(downloads() / "Photos", downloads() / "Moved");
             return made(downloads() / "Moved" / "a.jpg", "user's");
         },
         {"Moved", "Moved/a(1).jpg", "Moved/a.jpg"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(downloads());
        fs::create_directories(downloads());
        window = std::make_shared<FakeTransferWindow>();
        start(c.folder, {fileInfo("a.jpg", 3)});
        ask(1, 3);
        block(1, 0, "new");
        // Has to run between the last block and the complete: the temporary file exists by then,
        // and the final name was still free when the file was asked for.
        const fs::path kept = c.beforeComplete();
        complete(1);
        EXPECT_TRUE(window->failures.empty()) << c.name;
        EXPECT_EQ(read(kept), "user's") << c.name;
        EXPECT_EQ(read(kept.parent_path() / "a(1).jpg"), "new") << c.name;
        // The exact list also shows that no temporary file stays behind and that "Photos" is not
        // created again after it was moved away.
        EXPECT_EQ(listing(downloads()), c.after) << c.name;
    }
}

TEST_F(FileTransferDownloadTest, APausedDownloadResumesWhenItsRestFitsAndKeepsItsPartialFileWhenNot) {
    // A file system of 1 MiB holding 600 KiB already received.
    const fs::path small = scratch.path() / "small";
    fs::create_directories(small);
    // Mounting needs privileges that a test run may lack, so the test is skipped in that case
    // instead of failing.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // The destructor also runs when an ASSERT leaves the test early, and before the fixture
    // removes the scratch folder. MNT_DETACH lets the unmount go through even if a file there is
    // still open.
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    // With 600 of 1024 KiB held, at most 424 KiB are free. A file of 900 KiB needs 300 more and
    // fits; one of 1100 KiB needs 500 and does not. Comparing the whole size with the free space
    // would refuse both.
    constexpr size_t kHeld = 600 * 1024;
    constexpr size_t kBlock = 64 * 1024;
    struct Case {
        const char* name;
        size_t size;
        bool fits;
    };
    // The whole file is larger than the free space each time; only the first one's rest fits.
    const Case cases[] = {{"rest fits", 900 * 1024, true}, {"rest too large", 1100 * 1024, false}};
    for (const auto& c : cases) {
        for (const auto& entry : fs::directory_iterator(small))
            fs::remove_all(entry.path());
        const std::string whole = pattern(c.size);
        const fs::path twin = small / "report.bin.downloading";
        std::ofstream(twin, std::ios::binary) << whole.substr(0, kHeld);
        // Guards the setup: if the whole file fitted, the first case would pass without showing
        // that just the rest is counted.
        ASSERT_LT(*FileTransferFileUntil::freeSpace(small), c.size) << c.name;
        window = std::make_shared<FakeTransferWindow>();
        FileTransferGrouInfo info;
        info.transferIndex = 3;
        info.url = ":/report.bin";
        info.localDocumentsPath = small.string();
        FileTransferOperationFileInfo stored;
        stored.url = "report.bin";
        stored.localUrl = FileTransferFileUntil::fileURL(twin);
        stored.fileInfo = fileInfo("report.bin", c.size);
        info.fileInfos = std::vector<FileTransferOperationFileInfo>{stored};
        info.resumPoint = kHeld;
        info.transferedBytes = kHeld;
        operation = std::make_shared<FileTransferDownloadOperation>(info);
        operation->delegate = window;
        queue.addOperation(operation);
        settle();
        window->answerLast(Which::kSendRequest, ftpAnswer([&](auto& r) {
                               r.mutable_send_response()->set_err(vexo_pb::FT_SUCCEEDED);
                               *r.mutable_send_response()->add_files() = fileInfo("report.bin", c.size);
                           }));
        settle();
        ask(1, c.size);
        ASSERT_NE(lastConfirm(), nullptr) << c.name;
        if (!c.fits) {
            // Unlike the cancelled fresh download, a resumed run that lacks space keeps its
            // partial file, so it can go on once there is room.
            EXPECT_EQ(lastConfirm()->resume_point(), 0u) << c.name;
            ASSERT_EQ(window->failures.size(), 1u) << c.name;
            EXPECT_EQ(window->failures[0].code, -2201) << c.name;
            EXPECT_EQ(read(twin), whole.substr(0, kHeld)) << c.name << ": what was received stays";
            continue;
        }
        EXPECT_EQ(lastConfirm()->err(), vexo_pb::FT_SUCCEEDED) << c.name;
        ASSERT_EQ(lastConfirm()->resume_point(), kHeld) << c.name;
        // Ids start at 0 for the blocks of this run, not at the number of blocks the first 600 KiB
        // would have made.
        int id = 0;
        // The remaining 300 KiB go out as five blocks: four of 64 KiB and, as substr stops at the
        // end of the string, a last one of 44 KiB.
        for (size_t at = kHeld; at < c.size; at += kBlock)
            block(1, id++, whole.substr(at, kBlock));
        complete(1);
        complete(-1);
        EXPECT_TRUE(window->failures.empty()) << c.name;
        EXPECT_EQ(window->completed, std::vector<int64_t>{3}) << c.name;
        EXPECT_EQ(listing(small), std::vector<std::string>{"report.bin"}) << c.name;
        // Compared inside EXPECT_TRUE so that a mismatch does not print hundreds of KiB of binary
        // data.
        EXPECT_TRUE(read(small / "report.bin") == whole) << c.name;
    }
}

// 255 bytes is the usual Linux limit for one name. Adding ".downloading" would make 267, so the
// temporary file cannot simply be the final name with that ending; the full name must still come
// out at the complete.
TEST_F(FileTransferDownloadTest, ANameOfTheLongestLegalLengthDownloadsByteIdentical) {
    const std::string latin = std::string(251, 'n') + ".txt";
    // 125 two-byte letters, "x" and ".txt" make 255 bytes.
    std::string hebrew;
    // The limit counts bytes, not letters. Two-byte letters also matter for shortening: cutting
    // this name to 243 bytes would leave 121 letters and half of another.
    for (int i = 0; i < 125; ++i)
        hebrew += "\u05e9";
    hebrew += "x.txt";
    ASSERT_EQ(latin.size(), 255u);
    ASSERT_EQ(hebrew.size(), 255u);
    struct Case {
        const char* name;
        std::string folder;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"a file", "", {latin}},
        {"a file of two-byte letters", "", {hebrew}},
        {"a folder that goes on after it", "Long", {latin, hebrew, "next.txt"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(downloads());
        fs::create_directories(downloads());
        window = std::make_shared<FakeTransferWindow>();
        std::vector<VexoPb_FileInfo> infos;
        // Sizes of 1000, 1001 and 1002 give each file its own length, so content stored under a
        // neighbour's name is noticed.
        for (size_t i = 0; i < c.files.size(); ++i)
            infos.push_back(fileInfo(c.files[i], 1000 + i));
        start(c.folder, infos);
        for (size_t i = 0; i < c.files.size(); ++i) {
            const std::string bytes = pattern(1000 + i);
            ask(int32_t(i + 1), bytes.size());
            ASSERT_NE(lastConfirm(), nullptr) << c.name;
            ASSERT_EQ(lastConfirm()->err(), vexo_pb::FT_SUCCEEDED) << c.name << " " << i;
            // Two blocks, 600 bytes and then the remaining 400 or so, so the second one has to be
            // appended to the same temporary file. Indices are i + 1 because the device counts
            // from 1.
            block(int32_t(i + 1), 0, bytes.substr(0, 600));
            block(int32_t(i + 1), 1, bytes.substr(600));
            complete(int32_t(i + 1));
        }
        complete(-1);
        EXPECT_TRUE(window->failures.empty()) << c.name;
        EXPECT_EQ(window->completed, std::vector<int64_t>{9}) << c.name;
        std::vector<std::string> expected;
        for (const auto& file : c.files)
            expected.push_back(c.folder.empty() ? file : c.folder + "/" + file);
        // listing() names the task's folder as well as the files in it, so it has to be among the
        // expected names.
        if (!c.folder.empty())
            expected.push_back(c.folder);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listing(downloads()), expected) << c.name;
        for (size_t i = 0; i < c.files.size(); ++i)
            EXPECT_TRUE(read(downloads() / c.folder / c.files[i]) == pattern(1000 + i)) << c.name << " " << i;
    }
}

TEST_F(FileTransferDownloadTest, ATakenNameOfTheLongestLegalLengthArrivesUnderAShortenedFreeName) {
    const std::string name = std::string(251, 'n') + ".txt";
    // "(1)" takes three bytes, so the stem gives up three letters: 248 + 3 + 4 is 255 again. The
    // ending ".txt" stays whole, and the number goes in front of it.
    const std::string freeName = std::string(248, 'n') + "(1).txt";
    struct Case {
        const char* name;
        FileTransferFileConflictHandle choice;
    };
    // Keep Both picks the free name when the file is asked for; without a choice it is picked at the rename.
    const Case cases[] = {{"keep both", FileTransferFileConflictHandle::reserve},
                          {"no choice", FileTransferFileConflictHandle::none}};
    for (const auto& c : cases) {
        fs::remove_all(downloads());
        // Writing the file also brings back the download folder that was just removed.
        made(downloads() / name, "the user's");
        window = std::make_shared<FakeTransferWindow>();
        const std::string bytes = pattern(5000);
        start("", {fileInfo(name, bytes.size())}, c.choice);
        ask(1, bytes.size());
        ASSERT_NE(lastConfirm(), nullptr) << c.name;
        ASSERT_EQ(lastConfirm()->err(), vexo_pb::FT_SUCCEEDED) << c.name;
        block(1, 0, bytes);
        complete(1);
        complete(-1);
        EXPECT_TRUE(window->failures.empty()) << c.name;
        EXPECT_EQ(window->completed, std::vector<int64_t>{9}) << c.name;
        // The shortened name sorts first: both begin with 248 times "n", and then "(" comes before
        // "n".
        EXPECT_EQ(listing(downloads()), (std::vector<std::string>{freeName, name})) << c.name;
        EXPECT_EQ(read(downloads() / name), "the user's") << c.name;
        EXPECT_TRUE(read(downloads() / freeName) == bytes) << c.name;
    }
}

TEST_F(FileTransferDownloadTest, ADownloadIntoAFolderThatCannotBeWrittenSaysSo) {
    const fs::path locked = downloads() / "Locked";
    fs::create_directories(locked);
    // A read-only mount refuses writes even to root, for whom a folder without write permission
    // would not be an obstacle.
    if (::mount("tmpfs", locked.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{locked};
    struct Case {
        const char* name;
        std::string folder;
    };
    const Case cases[] = {{"a file", ""}, {"a folder", "Album"}};
    for (const auto& c : cases) {
        window = std::make_shared<FakeTransferWindow>();
        FileTransferGrouInfo info;
        info.transferIndex = 4;
        info.url = ":/C:%5CData";
        info.localDocumentsPath = locked.string();
        operation = std::make_shared<FileTransferDownloadOperation>(info);
        operation->delegate = window;
        queue.addOperation(operation);
        settle();
        window->answerLast(Which::kSendRequest, ftpAnswer([&](auto& r) {
                               r.mutable_send_response()->set_err(vexo_pb::FT_SUCCEEDED);
                               r.mutable_send_response()->set_folder_name(c.folder);
                               *r.mutable_send_response()->add_files() = fileInfo("a.txt", 3);
                           }));
        settle();
        // The folder case fails while the answer is handled, as "Album" cannot be created. The
        // file case has nothing to create until its file is asked for, so it needs the ask to
        // fail.
        if (c.folder.empty())
            ask(1, 3);
        ASSERT_EQ(window->failures.size(), 1u) << c.name;
        // The code names the folder as the cause, which sets this apart from the -2201 for lack of
        // space.
        EXPECT_EQ(window->failures[0].code, FileTransferOperation::kFolderNotWritable) << c.name;
    }
}

// A disk with room for bytes but for no more files: neither the file nor the task's folder can be made, and the
// failure is the disk's lack of space, as a full disk's is.
TEST_F(FileTransferDownloadTest, AFileOrFolderThatCannotBeMadeForLackOfSpaceEndsForNoSpace) {
    // nr_inodes limits how many files and folders the file system can hold, whatever number of
    // bytes is free.
    if (::mount("tmpfs", downloads().c_str(), "tmpfs", 0, "size=256k,nr_inodes=4") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{downloads()};
    // Creates empty files until one cannot be opened, which ends the loop. They take up entries
    // but no content, so bytes remain free; the ASSERT stops the loop if the limit has no effect.
    for (int i = 0; std::ofstream(downloads() / ("filler" + std::to_string(i))); ++i)
        ASSERT_LT(i, 16);
    const struct { const char* folder; } cases[] = {{""}, {"Photos"}};
    for (const auto& c : cases) {
        window = std::make_shared<FakeTransferWindow>();
        start(c.folder, {fileInfo("new.txt", 1)});
        // "Photos" already fails in start() when the folder is made, while a single file has to be
        // asked for first.
        if (std::string(c.folder).empty())
            ask(1, 1);
        ASSERT_EQ(window->failures.size(), 1u) << c.folder;
        EXPECT_EQ(window->failures[0].code, -2201) << c.folder;
        const auto completes = window->of(Which::kComplete);
        // The device learns the same reason as on a disk without free bytes, so it cannot tell the
        // two apart.
        ASSERT_FALSE(completes.empty()) << c.folder;
        EXPECT_EQ(completes.back()->request.complete().error(), vexo_pb::FT_OUT_OF_DISK_SPACE) << c.folder;
    }
}

TEST_F(FileTransferDownloadTest, AResumedFileAlreadyWholeOnAFullDiskTakesItsName) {
    const fs::path full = scratch.path() / "full";
    fs::create_directories(full);
    if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{full};
    const fs::path twin = full / "whole.bin.downloading";
    const std::string bytes = pattern(200 * 1024);
    // The partial file is already complete: 200 KiB of a 256 KiB disk, leaving at most 56 KiB for
    // the filler to use up.
    made(twin, bytes);
    // Whatever room is left is taken.
    {
        std::ofstream filler(full / "filler", std::ios::binary);
        const std::string chunk(4096, 'f');
        // Flushing after each chunk passes it on to the file system, so a full disk shows at once
        // as a failed stream and ends the loop.
        while (filler.write(chunk.data(), std::streamsize(chunk.size())) && filler.flush())
            ;
    }
    // If the free space cannot be read, the fallback of 1 makes this fail, so an unknown value
    // does not count as a full disk.
    ASSERT_EQ(FileTransferFileUntil::freeSpace(full).value_or(1), 0u);
    FileTransferGrouInfo info;
    info.transferIndex = 5;
    info.url = ":/whole.bin";
    info.localDocumentsPath = full.string();
    FileTransferOperationFileInfo stored;
    stored.url = "whole.bin";
    stored.localUrl = FileTransferFileUntil::fileURL(twin);
    stored.fileInfo = fileInfo("whole.bin", bytes.size());
    info.fileInfos = std::vector<FileTransferOperationFileInfo>{stored};
    // The resume point equals the file's size, so the rest is 0 bytes and fits into 0 free bytes.
    info.resumPoint = bytes.size();
    info.transferedBytes = bytes.size();
    operation = std::make_shared<FileTransferDownloadOperation>(info);
    operation->delegate = window;
    queue.addOperation(operation);
    settle();
    window->answerLast(Which::kSendRequest, ftpAnswer([&](auto& r) {
                           r.mutable_send_response()->set_err(vexo_pb::FT_SUCCEEDED);
                           *r.mutable_send_response()->add_files() = fileInfo("whole.bin", bytes.size());
                       }));
    settle();
    ask(1, bytes.size());
    ASSERT_NE(lastConfirm(), nullptr);
    EXPECT_EQ(lastConfirm()->err(), vexo_pb::FT_SUCCEEDED);
    EXPECT_EQ(lastConfirm()->resume_point(), bytes.size());
    // No block comes between the ask and this complete, because nothing is left to send. The
    // rename to the final name has to work without any free space for content.
    complete(1);
    complete(-1);
    EXPECT_TRUE(window->failures.empty());
    EXPECT_TRUE(read(full / "whole.bin") == bytes);
    // The file was moved and not copied, which a full disk would not have allowed, so the
    // temporary name is gone.
    EXPECT_FALSE(fs::exists(twin));
}
