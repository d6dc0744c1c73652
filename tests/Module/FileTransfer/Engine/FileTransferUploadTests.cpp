// Uploads against a scripted device: the task's messages, the blocks from the resume point, both pacings.

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferUploadOperation.h"
#include "Platform/DispatchQueue.h"
#include "Platform/OperationQueue.h"
#include "tests/Module/FileTransfer/Engine/FakeTransferWindow.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <latch>

using testing::ElementsAre;
using Which = VexoPb_FileTransferFtpRequest::WhichCase;

namespace {

std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

VexoPb_FeatureFlag levels(int ftp, int ftp2) {
    VexoPb_FeatureFlag flags;
    flags.set_ff_file_transfer_ftp(ftp);
    flags.set_ff_file_transfer_ftp2(ftp2);
    return flags;
}

} // namespace

class FileTransferUploadTest : public testing::Test {
protected:
    void TearDown() override { settle(); }

    std::filesystem::path write(const std::string& relative, const std::string& bytes) {
        const auto path = scratch.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::shared_ptr<FileTransferUploadOperation> start(const std::filesystem::path& item) {
        FileTransferGrouInfo info;
        info.transferIndex = 42;
        info.url = FileTransferFileUntil::fileURL(item);
        info.uuidString = "unique-42";
        auto operation = std::make_shared<FileTransferUploadOperation>(info);
        operation->delegate = window;
        queue.addOperation(operation);
        preparedAndAnnounced();
        return operation;
    }
    // The task is prepared off the main queue; its announcement follows on the main queue.
    void preparedAndAnnounced() {
        settle();
        EXPECT_TRUE(testLoop().runUntil([&] { return !window->of(Which::kReceiveRequest).empty(); }));
        settle();
    }
    [[nodiscard]] std::vector<const FakeTransferWindow::Sent*> blocks() const { return window->of(Which::kFileBlock); }

    ScratchFolder scratch;
    std::shared_ptr<FakeTransferWindow> window = std::make_shared<FakeTransferWindow>();
    OperationQueue queue{3, DispatchQueue::main()};
};

TEST_F(FileTransferUploadTest, AFileGoesOutAnnouncedAskedInConfirmedBlocksAndCompleted) {
    const std::string bytes = pattern(450000);
    window->flags = levels(1, 1);
    window->autoAnswer = [](const auto& request) { return acceptingDevice(request); };
    auto operation = start(write("report.bin", bytes));
    const auto receive = window->of(Which::kReceiveRequest);
    ASSERT_EQ(receive.size(), 1u);
    EXPECT_EQ(receive[0]->request.receive_request().id().file_index(), -1);
    EXPECT_EQ(receive[0]->request.receive_request().id().task_id(), operation->taskId());
    EXPECT_EQ(receive[0]->request.receive_request().folder_name(), "");
    EXPECT_EQ(receive[0]->request.receive_request().path(), ":/Default");
    EXPECT_EQ(receive[0]->request.receive_request().task_unique_id(), "unique-42");
    ASSERT_EQ(receive[0]->request.receive_request().files_size(), 1);
    EXPECT_EQ(receive[0]->request.receive_request().files(0).rel_path(), "report.bin");
    EXPECT_TRUE(receive[0]->request.receive_request().list_data().empty());
    const auto asks = window->of(Which::kFileAsk);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0]->request.file_ask().id().file_index(), 1);
    EXPECT_EQ(asks[0]->request.file_ask().file_size(), 450000u);

    std::vector<std::pair<int, size_t>> sent;
    std::string joined;
    for (const auto* block : blocks()) {
        sent.emplace_back(block->request.file_block().block_id(), block->request.file_block().data().size());
        joined += block->request.file_block().data();
        EXPECT_EQ(block->channel, SentProtoBufMessageChannel::control);
    }
    EXPECT_THAT(sent,
                ElementsAre(std::pair{0, size_t(204800)}, std::pair{1, size_t(204800)}, std::pair{2, size_t(40400)}));
    EXPECT_EQ(joined, bytes);
    const auto completes = window->of(Which::kComplete);
    ASSERT_EQ(completes.size(), 2u);
    EXPECT_EQ(completes[0]->request.complete().id().file_index(), 1);
    EXPECT_EQ(completes[1]->request.complete().id().file_index(), -1);
    EXPECT_EQ(completes[1]->request.complete().error(), vexo_pb::FT_SUCCEEDED);
    EXPECT_THAT(window->completed, ElementsAre(42));
    EXPECT_TRUE(window->failures.empty());
    EXPECT_TRUE(operation->isFinished());
}

TEST_F(FileTransferUploadTest, InNormalModeEachBlockWaitsForTheConfirmOfTheOneBefore) {
    window->flags = levels(1, 1);
    window->autoAnswer = [](const auto& request) {
        return request.which_case() == Which::kFileBlock ? std::nullopt : acceptingDevice(request);
    };
    start(write("a.bin", pattern(450000)));
    for (int expected = 1; expected <= 3; ++expected) {
        ASSERT_EQ(blocks().size(), size_t(expected));
        window->answerLast(Which::kFileBlock, *acceptingDevice(blocks().back()->request));
        settle();
    }
    EXPECT_EQ(blocks().size(), 3u);
    EXPECT_THAT(window->completed, ElementsAre(42));
}

TEST_F(FileTransferUploadTest, BlocksStartAtTheResumePointAndAnEmptyRestIsOneEmptyBlock) {
    struct Case {
        size_t size;
        uint64_t resume;
        std::vector<size_t> lengths;
        std::optional<std::string> failure;
    };
    const Case cases[] = {
        {450000, 204800, {204800, 40400}, std::nullopt},
        {409600, 0, {204800, 204800}, std::nullopt},
        {0, 0, {0}, std::nullopt},
        {1000, 1000, {0}, std::nullopt},
        {1000, 2000, {}, "file Size Error"},
    };
    for (const auto& c : cases) {
        window = std::make_shared<FakeTransferWindow>();
        window->flags = levels(1, 1);
        const uint64_t resume = c.resume;
        window->autoAnswer = [resume](const auto& request) { return acceptingDevice(request, resume); };
        const std::string bytes = pattern(c.size);
        start(write("f" + std::to_string(c.size) + "-" + std::to_string(c.resume), bytes));
        std::vector<size_t> lengths;
        std::string joined;
        int expectedId = 0;
        for (const auto* block : blocks()) {
            EXPECT_EQ(block->request.file_block().block_id(), expectedId++);
            lengths.push_back(block->request.file_block().data().size());
            joined += block->request.file_block().data();
        }
        EXPECT_EQ(lengths, c.lengths) << c.size << "/" << c.resume;
        if (c.failure) {
            ASSERT_EQ(window->failures.size(), 1u);
            EXPECT_EQ(window->failures[0].domain, "addFile-catch");
            EXPECT_EQ(window->failures[0].code, -1);
        } else {
            EXPECT_EQ(joined, bytes.substr(std::min<size_t>(c.resume, bytes.size())));
            EXPECT_THAT(window->completed, ElementsAre(42));
        }
    }
}

TEST_F(FileTransferUploadTest, ASpeedCountsOnlyTheBytesThisRunMoved) {
    struct Case {
        size_t size;
        // What earlier runs moved, and where the device says the file continues.
        uint64_t had;
        uint64_t resume;
        float speed;
    };
    // Two seconds pass before the first confirm.
    const Case cases[] = {
        {1000, 1000, 1000, 0},            // resumed with nothing left: an empty block
        {450000, 204800, 204800, 102400}, // resumed in the middle
        {450000, 0, 0, 102400},           // a first run
        {300000, 100000, 100000, 100000}, // resumed with less than a block left
    };
    for (const auto& c : cases) {
        window = std::make_shared<FakeTransferWindow>();
        window->flags = levels(1, 1);
        const uint64_t resume = c.resume;
        window->autoAnswer = [resume](const auto& request) {
            return request.which_case() == Which::kFileBlock ? std::nullopt : acceptingDevice(request, resume);
        };
        const auto item = write("s" + std::to_string(c.size) + "-" + std::to_string(c.had), pattern(c.size));
        FileTransferGrouInfo info;
        info.transferIndex = 42;
        info.url = FileTransferFileUntil::fileURL(item);
        info.uuidString = "unique-42";
        info.transferedBytes = c.had;
        info.totalBytes = c.size;
        if (c.had > 0) {
            FileTransferOperationFileInfo stored;
            stored.url = info.url;
            info.fileInfos = std::vector{stored};
        }
        auto operation = std::make_shared<FileTransferUploadOperation>(info);
        operation->delegate = window;
        queue.addOperation(operation);
        preparedAndAnnounced();
        ASSERT_FALSE(blocks().empty()) << c.size << "/" << c.had;
        advanceAndSettle(2.0);
        window->answerLast(Which::kFileBlock, *acceptingDevice(blocks().back()->request));
        settle();
        ASSERT_FALSE(window->progress.empty());
        EXPECT_FLOAT_EQ(window->progress.front().speed, c.speed) << c.size << "/" << c.had;
        operation->cancelTransfer(true);
        settle();
    }
}

TEST_F(FileTransferUploadTest, ACompressingPeerGetsTheListAsZlibData) {
    window->flags = levels(2, 1);
    window->compress = true;
    write("Photos/a.jpg", "aaa");
    write("Photos/2020/.hidden", "bb");
    std::filesystem::create_directories(scratch.path() / "Photos/empty");
    start(scratch.path() / "Photos");
    const auto receive = window->of(Which::kReceiveRequest);
    ASSERT_EQ(receive.size(), 1u);
    const auto& request = receive[0]->request.receive_request();
    EXPECT_EQ(request.files_size(), 0);
    EXPECT_EQ(request.folder_name(), "Photos");
    ASSERT_GE(request.list_data().size(), 2u);
    EXPECT_EQ(uint8_t(request.list_data()[0]), 0x78);
    EXPECT_EQ(uint8_t(request.list_data()[1]), 0x5E);
}

TEST_F(FileTransferUploadTest, ARefusedRequestOrAnUnexpectedAnswerFailsTheTask) {
    struct Case {
        const char* name;
        VexoPb_RpcResponse answer;
        std::string domain;
        int code;
    };
    const Case cases[] = {
        {"refused", ftpAnswer([](auto& r) { r.mutable_receive_response()->set_err(vexo_pb::FT_PERMISSION_DENIED); }),
         "uploadReq-PbError", 4},
        {"other answer", ftpAnswer([](auto& r) { r.mutable_file_confirm()->set_err(vexo_pb::FT_SUCCEEDED); }),
         "uploadReq-PbError", -2104},
    };
    for (const auto& c : cases) {
        window = std::make_shared<FakeTransferWindow>();
        window->flags = levels(1, 1);
        start(write("x.bin", "xyz"));
        window->answerLast(Which::kReceiveRequest, c.answer);
        settle();
        ASSERT_EQ(window->failures.size(), 1u) << c.name;
        EXPECT_EQ(window->failures[0].domain, c.domain) << c.name;
        EXPECT_EQ(window->failures[0].code, c.code) << c.name;
        EXPECT_TRUE(window->of(Which::kFileAsk).empty()) << c.name;
        // No failure passes as success: the device hears the run ended badly.
        const auto completes = window->of(Which::kComplete);
        ASSERT_EQ(completes.size(), 1u) << c.name;
        EXPECT_NE(completes[0]->request.complete().error(), vexo_pb::FT_SUCCEEDED) << c.name;
    }
}

TEST_F(FileTransferUploadTest, ASpeedyBlockRefusedTwiceIsResentAndTheNextFollowsTheAcceptance) {
    window->flags = levels(2, 2);
    window->channelCodes = {7, 7, 0};
    window->autoAnswer = [](const auto& request) {
        return request.which_case() == Which::kFileBlock ? std::nullopt : acceptingDevice(request);
    };
    start(write("s.bin", pattern(450000)));
    advanceAndSettle(0.01);
    advanceAndSettle(0.01);
    advanceAndSettle(0.002);
    const auto sent = blocks();
    ASSERT_GE(sent.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i]->request.file_block().block_id(), 0);
        EXPECT_EQ(sent[i]->channel, SentProtoBufMessageChannel::file);
    }
    EXPECT_NEAR(sent[1]->at - sent[0]->at, 0.01, 1e-9);
    EXPECT_NEAR(sent[2]->at - sent[1]->at, 0.01, 1e-9);
    EXPECT_EQ(sent[3]->request.file_block().block_id(), 1);
    EXPECT_NEAR(sent[3]->at - sent[2]->at, 0.002, 1e-9);
    EXPECT_EQ(sent[3]->request.file_block().id().file_index(), 1);
}

TEST_F(FileTransferUploadTest, SpeedyBlocksWaitWhenThirtyTwoAreUnconfirmedAndTheFileEndsWithAllConfirms) {
    window->flags = levels(2, 2);
    window->autoAnswer = [](const auto& request) {
        return request.which_case() == Which::kFileBlock ? std::nullopt : acceptingDevice(request);
    };
    start(write("big.bin", pattern(40 * 204800)));
    for (int i = 0; i < 100; ++i)
        advanceAndSettle(0.002);
    EXPECT_EQ(blocks().size(), 32u);
    window->answerLast(Which::kFileBlock, *acceptingDevice(blocks().back()->request));
    settle();
    EXPECT_EQ(blocks().size(), 33u);
    // Confirms out of order: the file is done only when the last one is in.
    while (true) {
        bool any = false;
        for (auto& entry : window->sent)
            if (entry.request.which_case() == Which::kFileBlock && entry.resolver) {
                auto resolver = *entry.resolver;
                entry.resolver.reset();
                resolver.fulfill(*acceptingDevice(entry.request));
                any = true;
            }
        advanceAndSettle(0.002);
        if (!any && blocks().size() == 40u)
            break;
        ASSERT_LE(blocks().size(), 40u);
    }
    settle();
    EXPECT_EQ(window->of(Which::kComplete).size(), 2u);
    EXPECT_THAT(window->completed, ElementsAre(42));
}

TEST_F(FileTransferUploadTest, APauseBetweenFilesFailsTheNextFileAsInterrupted) {
    window->flags = levels(1, 1);
    window->autoAnswer = [](const auto& request) {
        return request.which_case() == Which::kComplete ? std::nullopt : acceptingDevice(request);
    };
    write("two/a.bin", "aaaa");
    write("two/b.bin", "bbbb");
    auto operation = start(scratch.path() / "two");
    ASSERT_EQ(window->of(Which::kComplete).size(), 1u);
    operation->pauseTransfer(false);
    settle();
    window->answerFirst(Which::kComplete, *acceptingDevice(window->of(Which::kComplete)[0]->request));
    settle();
    EXPECT_EQ(window->of(Which::kFileAsk).size(), 1u);
    ASSERT_EQ(window->failures.size(), 1u);
    EXPECT_EQ(window->failures[0].domain, "addFile-isCancelled");
    EXPECT_EQ(window->failures[0].code, -2103);
    const auto completes = window->of(Which::kComplete);
    ASSERT_EQ(completes.size(), 2u);
    EXPECT_EQ(completes[1]->request.complete().id().file_index(), -1);
    EXPECT_EQ(completes[1]->request.complete().error(), vexo_pb::FT_PAUSED);
    EXPECT_THAT(window->paused, ElementsAre(std::pair<int64_t, bool>{42, false}));
}

TEST_F(FileTransferUploadTest, TheMainQueueGetsTheFolderListedCountedAndDescribedAsTheFileFunctionsSeeIt) {
    write("Photos/a.jpg", "aaa");
    write("Photos/.hidden", "hh");
    write("Photos/2020/b.jpg", "bbbbb");
    write("Photos/2020/deep/c.txt", "ccccccc");
    write("Elsewhere/x.txt", "xxxxxxxxxxx");
    std::filesystem::create_directories(scratch.path() / "Photos/empty");
    // Links to what lies outside the folder are not followed, at any depth; dangling links below the top are left
    // out.
    std::filesystem::create_directory_symlink(scratch.path() / "Elsewhere", scratch.path() / "Photos/linked");
    std::filesystem::create_directory_symlink(scratch.path() / "Elsewhere", scratch.path() / "Photos/2020/again");
    std::filesystem::create_symlink(scratch.path() / "nowhere", scratch.path() / "Photos/2020/dangling");
    std::filesystem::create_symlink(scratch.path() / "nowhere", scratch.path() / "Photos/gone");
    std::filesystem::last_write_time(
        scratch.path() / "Photos/a.jpg",
        std::filesystem::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(30))));
    window->flags = levels(1, 1);
    start(scratch.path() / "Photos");

    const auto receive = window->of(Which::kReceiveRequest);
    ASSERT_EQ(receive.size(), 1u);
    const auto& request = receive[0]->request.receive_request();
    EXPECT_EQ(request.folder_name(), "Photos");
    std::vector<std::string> announced;
    std::vector<uint64_t> sizes;
    for (const auto& file : request.files()) {
        announced.push_back(file.rel_path());
        sizes.push_back(file.size());
    }
    EXPECT_THAT(announced, ElementsAre(".hidden", "2020/b.jpg", "2020/deep/c.txt", "a.jpg", "gone"));
    EXPECT_THAT(sizes, ElementsAre(2u, 5u, 7u, 3u, 0u));
    EXPECT_EQ(request.files(3).modified_time(), 30u);
    // The same list and details as the engine's file functions give.
    const auto listed = FileTransferFileUntil::getFiles(scratch.path() / "Photos");
    ASSERT_EQ(listed.size(), size_t(request.files_size()));
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(request.files(int(i)).rel_path(), FileTransferFileUntil::relativePath(listed[i], "Photos"));
        const auto detail = FileTransferFileUntil::getFileDetailInfo(listed[i]);
        EXPECT_EQ(request.files(int(i)).size(), detail.size.value_or(0)) << listed[i];
        EXPECT_EQ(request.files(int(i)).modified_time(), uint64_t(detail.modificationTime.value_or(0))) << listed[i];
    }
    EXPECT_THAT(window->runningSizes, ElementsAre(2u, 7u, 14u, 17u, 17u));
    ASSERT_EQ(window->taskInfos.size(), 1u);
    EXPECT_EQ(window->taskInfos[0].totalBytes, 17u);
    EXPECT_EQ(window->taskInfos[0].floderName, "Photos");
    ASSERT_TRUE(window->taskInfos[0].files);
    ASSERT_EQ(window->taskInfos[0].files->size(), 5u);
    EXPECT_EQ(window->taskInfos[0].files->at(3).url, FileTransferFileUntil::fileURL(scratch.path() / "Photos/a.jpg"));
}

TEST_F(FileTransferUploadTest, AResumedTaskCountsNothingAndAnnouncesTheFilesItListed) {
    write("Trip/a.bin", "aaaa");
    write("Trip/b.bin", "bbbbbb");
    write("Trip/added-since.bin", "n");
    FileTransferGrouInfo info;
    info.transferIndex = 42;
    info.url = FileTransferFileUntil::fileURL(scratch.path() / "Trip");
    info.totalBytes = 10;
    info.transferedBytes = 4;
    FileTransferOperationFileInfo stored;
    stored.url = FileTransferFileUntil::fileURL(scratch.path() / "Trip/b.bin");
    info.fileInfos = std::vector{stored};
    window->flags = levels(1, 1);
    auto operation = std::make_shared<FileTransferUploadOperation>(info);
    operation->delegate = window;
    queue.addOperation(operation);
    preparedAndAnnounced();
    const auto& request = window->of(Which::kReceiveRequest)[0]->request.receive_request();
    ASSERT_EQ(request.files_size(), 1);
    EXPECT_EQ(request.files(0).rel_path(), "b.bin");
    EXPECT_EQ(request.files(0).size(), 6u);
    EXPECT_TRUE(window->runningSizes.empty());
    ASSERT_EQ(window->taskInfos.size(), 1u);
    EXPECT_EQ(window->taskInfos[0].totalBytes, 10u);
    operation->cancelTransfer(true);
}

TEST_F(FileTransferUploadTest, ACancelWhileTheFolderIsPreparedStopsTheWalk) {
    constexpr int kFiles = 5000;
    for (int folder = 0; folder < 5; ++folder) {
        const auto path = scratch.path() / "Huge" / std::to_string(folder);
        std::filesystem::create_directories(path);
        for (int i = 0; i < kFiles / 5; ++i)
            std::ofstream(path / std::to_string(i)) << 'x';
    }
    window->flags = levels(1, 1);
    FileTransferGrouInfo info;
    info.transferIndex = 42;
    info.url = FileTransferFileUntil::fileURL(scratch.path() / "Huge");
    auto operation = std::make_shared<FileTransferUploadOperation>(info);
    operation->delegate = window;
    std::weak_ptr<FileTransferUploadOperation> walking = operation;
    // The cancel lands with the first running size the main queue takes; the walk is never more than two shares
    // of sizes ahead of the main queue, so it is still under way.
    window->onRunningSize = [&] {
        if (auto live = walking.lock(); live && !live->isCancelled())
            live->cancelTransfer(false);
    };
    queue.addOperation(operation);
    // The walk holds its operation until it ends.
    operation.reset();
    ASSERT_TRUE(testLoop().runUntil([&] { return walking.expired(); }));
    ASSERT_FALSE(window->runningSizes.empty());
    EXPECT_LE(window->runningSizes.size(), 3 * FileTransferUploadOperation::kRunningSizesPerTurn + 1);
    EXPECT_TRUE(std::is_sorted(window->runningSizes.begin(), window->runningSizes.end()));
    EXPECT_TRUE(window->of(Which::kReceiveRequest).empty());
    EXPECT_TRUE(window->taskInfos.empty());
    ASSERT_EQ(window->failures.size(), 1u);
    EXPECT_EQ(window->failures[0].domain, "UserStop");
}

TEST_F(FileTransferUploadTest, AWindowClosedWhileItsTaskIsPreparedIsReleasedOnTheMainThread) {
    write("Album/a.jpg", "a");
    write("Album/b.jpg", "bb");
    window->flags = levels(1, 1);
    std::atomic<bool> reporting{false}, released{false}, releasedOnMain{false};
    std::latch closed(1);
    // The task's list reaches the window on the operation's queue; the window closes while that report runs.
    window->onTaskFileInfos = [&] {
        reporting = true;
        closed.wait();
    };
    window->onRelease = [&] {
        releasedOnMain = DispatchQueue::isMainThread();
        released = true;
    };
    FileTransferGrouInfo info;
    info.transferIndex = 42;
    info.url = FileTransferFileUntil::fileURL(scratch.path() / "Album");
    auto operation = std::make_shared<FileTransferUploadOperation>(info);
    operation->delegate = window;
    queue.addOperation(operation);
    ASSERT_TRUE(testLoop().runUntil([&] { return reporting.load(); }));
    window.reset();
    closed.count_down();
    ASSERT_TRUE(testLoop().runUntil([&] { return released.load(); }));
    EXPECT_TRUE(releasedOnMain);
    operation->cancelTransfer(true);
}

TEST_F(FileTransferUploadTest, AFolderUploadSendsNothingThatLiesOutsideTheChosenFolder) {
    write("Chosen/inside.txt", "inside");
    write("Chosen/sub/deep.txt", "deep");
    write("Outside/secret.txt", "secret");
    write("Outside/more/secret2.txt", "secret2");
    const auto root = scratch.path() / "Chosen";
    std::filesystem::create_directory_symlink(scratch.path() / "Outside", root / "etc");
    std::filesystem::create_directory_symlink(scratch.path() / "Outside", root / "sub/etc");
    std::filesystem::create_symlink(scratch.path() / "Outside/secret.txt", root / "passwd");
    std::filesystem::create_symlink(scratch.path() / "Outside/secret.txt", root / "sub/shadow");
    // A link to a file of the chosen folder stays inside it.
    std::filesystem::create_symlink(root / "inside.txt", root / "sub/alias.txt");
    window->flags = levels(1, 1);
    window->autoAnswer = [](const auto& request) { return acceptingDevice(request); };
    start(root);

    const auto receive = window->of(Which::kReceiveRequest);
    ASSERT_EQ(receive.size(), 1u);
    std::vector<std::string> announced;
    for (const auto& file : receive[0]->request.receive_request().files())
        announced.push_back(file.rel_path());
    EXPECT_THAT(announced, ElementsAre("inside.txt", "sub/alias.txt", "sub/deep.txt"));
    std::string sentBytes;
    for (const auto* block : blocks())
        sentBytes += block->request.file_block().data();
    EXPECT_EQ(sentBytes, "insideinsidedeep");
    ASSERT_EQ(window->taskInfos.size(), 1u);
    EXPECT_EQ(window->taskInfos[0].totalBytes, 16u);
    EXPECT_TRUE(window->failures.empty());
}

TEST_F(FileTransferUploadTest, ANameHoldingTheDevicesSeparatorIsRefusedAndTheDeviceReceivesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* chosen;
        int code;
    };
    const Case cases[] = {
        {"a file", {"back\\slash.txt"}, "back\\slash.txt", FileTransferOperation::kNameNotAllowed},
        {"a file climbing out", {"..\\x"}, "..\\x", FileTransferOperation::kNameNotAllowed},
        {"a folder", {"we\\ird/ok.txt"}, "we\\ird", FileTransferOperation::kNameRefused},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(scratch.path());
        std::filesystem::create_directories(scratch.path());
        for (const auto& file : c.files)
            write(file, "bytes");
        window = std::make_shared<FakeTransferWindow>();
        window->flags = levels(1, 1);
        window->autoAnswer = [](const auto& request) { return acceptingDevice(request); };
        FileTransferGrouInfo info;
        info.transferIndex = 42;
        info.url = FileTransferFileUntil::fileURL(scratch.path() / c.chosen);
        auto operation = std::make_shared<FileTransferUploadOperation>(info);
        operation->delegate = window;
        queue.addOperation(operation);
        ASSERT_TRUE(testLoop().runUntil([&] { return operation->isFinished(); })) << c.name;
        EXPECT_TRUE(window->sent.empty()) << c.name;
        ASSERT_EQ(window->failures.size(), 1u) << c.name;
        EXPECT_EQ(window->failures[0].code, c.code) << c.name;
    }
}
