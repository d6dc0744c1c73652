// The task list of a file-transfer window: the user's actions, the engine's reports and the usage events.

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Proto/FileTransferRequests.h"
#include "tests/Module/FileTransfer/Window/FileTransferWindowFixture.h"

#include <fstream>
#include <gmock/gmock.h>

namespace fs = std::filesystem;
using State = FileTransferStatusModel::Case;
using testing::ElementsAre;

namespace {

std::string sourceFile(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    std::ofstream(folder / name) << "bytes";
    return FileTransferFileUntil::fileURL(folder / name);
}

} // namespace

TEST_F(FileTransferWindowTest, BarClicksCloserThanHalfASecondOrThreeQuartersWithMoreThanAHundredRowsAreIgnored) {
    struct Case {
        size_t rows;
        double gap;
        size_t questions;
    };
    const Case cases[] = {{50, 0.3, 1}, {50, 0.6, 2}, {150, 0.6, 1}, {150, 0.8, 2}};
    for (const auto& c : cases) {
        viewModel = FileTransferViewModel::make(window);
        window->calls.clear();
        for (size_t i = 0; i < c.rows; ++i)
            viewModel->statusFileDataSource.push_back(
                taskRow(int64_t(i), FileTransferListType::local, FileTransferStatusModel::sendSuccess()));
        viewModel->statusBarAction(3);
        EXPECT_EQ(window->count("clearAllAlert"), 0u) << "the first half second after opening";
        testLoop().advance(1);
        viewModel->statusBarAction(3);
        testLoop().advance(c.gap);
        viewModel->statusBarAction(3);
        EXPECT_EQ(window->count("clearAllAlert"), c.questions) << c.rows << " rows, " << c.gap << " s";
    }
}

TEST_F(FileTransferWindowTest, StartAllQueuesStartedRowsThenFreshOnesThenRetriesTheFailed) {
    const auto url = sourceFile(scratch.path() / "src", "failed.txt");
    auto failed = taskRow(1, FileTransferListType::local, FileTransferStatusModel::failed(std::nullopt), "failed.txt");
    failed.transferUrl = url;
    viewModel->statusFileDataSource = {
        taskRow(2, FileTransferListType::local, FileTransferStatusModel::paused(false, 0), "fresh.txt"),
        failed,
        taskRow(3, FileTransferListType::remote, FileTransferStatusModel::paused(false, 0.4f), "started.txt"),
    };
    viewModel->startAllItem(false);
    settle();

    const auto& rows = viewModel->statusFileDataSource;
    EXPECT_EQ(rows[0].status.state, State::wait);
    EXPECT_EQ(rows[1].status.state, State::wait);
    EXPECT_EQ(rows[2].status.state, State::progress);
    EXPECT_FLOAT_EQ(rows[2].status.progress, 0.4f);
    for (const auto& row : rows)
        EXPECT_TRUE(row.index != 1 && row.index != 2 && row.index != 3) << "every resumed task has a new id";
    std::vector<std::string> order;
    for (const auto& event : events)
        if (event.id == "files_FTP_task_continue" || event.id == "files_FTP_task_start")
            order.push_back(event.id + " " + (event.params.contains("state_num") ? event.params.at("state_num") : ""));
    EXPECT_THAT(order, ElementsAre("files_FTP_task_continue 40", "files_FTP_task_continue 0", "files_FTP_task_start "));
    // A retried upload identifies its new attempt's temporary files.
    EXPECT_NE(rows[1].uuidSting, failed.uuidSting);
}

TEST_F(FileTransferWindowTest, ResumingOnlyAutomaticPausesLeavesTheUsersPausesAlone) {
    viewModel->statusFileDataSource = {
        taskRow(1, FileTransferListType::remote, FileTransferStatusModel::paused(false, 0.5f), "user.txt"),
        taskRow(2, FileTransferListType::remote, FileTransferStatusModel::paused(true, 0.5f), "auto.txt"),
    };
    viewModel->startAllItem(true);
    EXPECT_EQ(viewModel->statusFileDataSource[0].status.state, State::paused);
    EXPECT_EQ(viewModel->statusFileDataSource[0].index, 1);
    EXPECT_EQ(viewModel->statusFileDataSource[1].status.state, State::progress);
}

TEST_F(FileTransferWindowTest, ReserveForAllAnswersThreeConflictsWithOneQuestionAndSkipDropsTheRow) {
    std::vector<FileTransferGrouInfo> groups;
    for (int64_t index : {11, 12, 13}) {
        viewModel->statusFileDataSource.push_back(
            taskRow(index, FileTransferListType::local, FileTransferStatusModel::wait(false)));
        FileTransferGrouInfo group;
        group.transferIndex = index;
        group.url = "file:///from/My%20Report.txt";
        groups.push_back(group);
    }
    std::optional<FileTransferViewModel::ConflictChoices> choices;
    (void)viewModel->handleFileConflict(groups).done([&](const auto& answer) { choices = answer; });
    ASSERT_EQ(window->conflicts.size(), 1u);
    EXPECT_TRUE(window->conflicts[0].applyToAll);
    EXPECT_NE(window->conflicts[0].title.find("My Report.txt"), std::string::npos);
    window->conflicts[0].completion(1, true);
    settle();
    ASSERT_TRUE(choices);
    EXPECT_EQ(window->conflicts.size(), 1u);
    for (int64_t index : {11, 12, 13}) {
        EXPECT_EQ(choices->at(index), FileTransferFileConflictHandle::reserve);
        EXPECT_EQ(viewModel->findStatusItem(index)->conflictStrategy, FileTransferFileConflictHandle::reserve);
    }

    groups.resize(1);
    groups[0].conflictStrategy.reset();
    (void)viewModel->handleFileConflict(groups);
    ASSERT_EQ(window->conflicts.size(), 2u);
    EXPECT_FALSE(window->conflicts[1].applyToAll);
    window->conflicts[1].completion(2, false);
    settle();
    EXPECT_EQ(viewModel->findStatusItem(11), nullptr);
    EXPECT_NE(viewModel->findStatusItem(12), nullptr);
}

TEST_F(FileTransferWindowTest, ConflictsAskedByBothDirectionsAtOnceAreAskedOneAfterTheOther) {
    std::vector<std::optional<FileTransferViewModel::ConflictChoices>> answers(2);
    const std::pair<int64_t, FileTransferListType> tasks[] = {{21, FileTransferListType::local},
                                                              {22, FileTransferListType::remote}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto [index, side] = tasks[i];
        viewModel->statusFileDataSource.push_back(taskRow(index, side, FileTransferStatusModel::wait(false)));
        FileTransferGrouInfo group;
        group.transferIndex = index;
        group.url = i == 0 ? "file:///from/Up.txt" : ":/C:%5CDown.txt";
        // The engine asks from its own queue, as each direction's manager does.
        (void)viewModel->transferFileConflict({group}).done([&answers, i](const auto& answer) { answers[i] = answer; });
    }
    settle();
    ASSERT_EQ(window->conflicts.size(), 1u) << "one question on the screen";
    EXPECT_NE(window->conflicts[0].title.find("Up.txt"), std::string::npos);
    window->conflicts[0].completion(1, false);
    settle();
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->at(21), FileTransferFileConflictHandle::reserve);
    EXPECT_FALSE(answers[1]);
    ASSERT_EQ(window->conflicts.size(), 2u) << "the second question once the first is answered";
    EXPECT_NE(window->conflicts[1].title.find("Down.txt"), std::string::npos);
    window->conflicts[1].completion(0, false);
    settle();
    ASSERT_TRUE(answers[1]);
    EXPECT_EQ(answers[1]->at(22), FileTransferFileConflictHandle::override);
}

TEST_F(FileTransferWindowTest, SizeReportsOfOneTaskAreTakenAtMostEveryThreeTenthsOfASecond) {
    viewModel->statusFileDataSource = {taskRow(5, FileTransferListType::remote, FileTransferStatusModel::wait(false))};
    viewModel->transferSizeIndicator(5, 100);
    settle();
    testLoop().advance(0.1);
    viewModel->transferSizeIndicator(5, 200);
    settle();
    const auto& row = viewModel->statusFileDataSource[0];
    EXPECT_EQ(row.size, 100);
    EXPECT_TRUE(row.status.prepare);
    testLoop().advance(0.3);
    viewModel->transferSizeIndicator(5, 300);
    settle();
    EXPECT_EQ(viewModel->statusFileDataSource[0].size, 300);
}

TEST_F(FileTransferWindowTest, FailureReportsActByTheirCode) {
    struct Case {
        int code;
        const char* domain;
        State after;
        std::optional<std::string> reasonKey;
    };
    const Case cases[] = {
        {-2106, "UserStop", State::progress, std::nullopt},
        {-2103, "Canceled", State::progress, std::nullopt},
        {-2104, "request timed out", State::paused, std::nullopt},
        {-2201, "download", State::failed, "FileTrans.transFail.fullDisk"},
        {5, "peer", State::failed, "FileTrans.transFail.fullDisk"},
        {11, "peer", State::failed, "FileTrans.transFail.prepareFailed"},
        {9, "peer", State::failed, "FileTrans.transFail.notOnDevice"},
        {-2101, "prepare", State::failed, std::nullopt},
    };
    for (const auto& c : cases) {
        viewModel->statusFileDataSource = {
            taskRow(7, FileTransferListType::remote, FileTransferStatusModel::inProgress(0.3f))};
        viewModel->transferFailed(7, Error(c.domain, c.code), {});
        settle();
        const auto& status = viewModel->statusFileDataSource[0].status;
        EXPECT_EQ(status.state, c.after) << c.code;
        EXPECT_EQ(status.reason, c.reasonKey ? std::optional(LocalizedTable::text(*c.reasonKey)) : std::nullopt)
            << c.code;
    }
}

TEST_F(FileTransferWindowTest, ACancelledRowsLastReportEndsItWithACancelEventAndNoRow) {
    peerLevels(2, 2);
    viewModel->statusFileDataSource = {taskRow(8, FileTransferListType::local, FileTransferStatusModel::wait(false))};
    viewModel->handleItemAction(8, FileTransferAction::cancel);
    ASSERT_EQ(window->confirmations.size(), 1u);
    window->confirmations[0]();
    EXPECT_TRUE(viewModel->statusFileDataSource.empty());
    FileTransferResultInfo info;
    info.operationInQueueWait = true;
    viewModel->transferFailed(8, Error("UserStop", -2102), info);
    settle();
    EXPECT_TRUE(viewModel->cancelStatusFileDataSource.empty());
    const auto ends = eventsNamed("files_FTP_task_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]->params.at("type_string"), "cancel");
    EXPECT_EQ(ends[0]->params.at("content4_string"), "Queue");
    EXPECT_EQ(ends[0]->params.at("state"), "0");
}

TEST_F(FileTransferWindowTest, EndEventsNameTimeoutsAndLeaveOutTheProgramsOwnCancellations) {
    struct Case {
        const char* domain;
        int code;
        bool cancelled;
        std::optional<std::string> type;
    };
    const Case cases[] = {
        {"PbApiError", 9998, false, "timeout"},
        {"peer", 6, false, "error"},
        {"Canceled", -2102, true, std::nullopt},
        {"UserStop", -2102, true, "cancel"},
    };
    for (const auto& c : cases) {
        events.clear();
        viewModel->statusFileDataSource = {
            taskRow(9, FileTransferListType::remote, FileTransferStatusModel::inProgress(0.5f))};
        FileTransferResultInfo info;
        info.operationIsCancelled = c.cancelled;
        info.totalBytes = 10;
        viewModel->updateStatusItemFailed(9, Error(c.domain, c.code), info);
        const auto ends = eventsNamed("files_FTP_task_end");
        ASSERT_EQ(ends.size(), c.type ? 1u : 0u) << c.domain << c.code;
        if (c.type) {
            EXPECT_EQ(ends[0]->params.at("type_string"), *c.type);
            EXPECT_EQ(ends[0]->params.at("content4_string"), "Process");
            EXPECT_EQ(ends[0]->params.at("state_string"), "download");
        }
    }
}

TEST_F(FileTransferWindowTest, ACompletedFolderUploadReportsItsTotalTwiceAndItsDurationRoundedUp) {
    auto row = taskRow(4, FileTransferListType::local, FileTransferStatusModel::inProgress(0.9f));
    row.isDirectory = true;
    viewModel->statusFileDataSource = {row};
    FileTransferResultInfo info;
    info.totalBytes = 10485760;
    info.duration = 2.3;
    viewModel->transferCompleted(4, "", info);
    settle();
    EXPECT_EQ(viewModel->statusFileDataSource[0].status.state, State::sendSuccess);
    const auto ends = eventsNamed("files_FTP_task_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]->params.at("content_num"), "10485760");
    EXPECT_EQ(ends[0]->params.at("content2_num"), "10485760");
    EXPECT_EQ(ends[0]->params.at("count_num"), "3.0");
    EXPECT_EQ(ends[0]->params.at("content_string"), "folder");
    EXPECT_EQ(ends[0]->params.at("state_string"), "upload");
    EXPECT_EQ(window->count("statusList 1"), 1u);
}

TEST_F(FileTransferWindowTest, RequestsTakeTheWindowsConnectionAndFailAtOnceWithoutOne) {
    peerLevels(2, 2);
    struct Case {
        std::optional<SentProtoBufMessageChannel> channel;
        const char* engineCall;
        double timeout;
    };
    const Case cases[] = {{std::nullopt, "sendControlData", 20},
                          {SentProtoBufMessageChannel::file, "sendFileData", 30}};
    for (const auto& c : cases) {
        const size_t before = engine().count(c.engineCall);
        bool failed = false;
        (void)viewModel
            ->sendFileTransferRequest(FileTransferRequests::rpc(FileTransferRequests::readDir(1, ":/")), c.channel,
                                      nullptr)
            .catchError([&](const Error&) { failed = true; });
        settle();
        EXPECT_EQ(engine().count(c.engineCall), before + 1) << c.engineCall;
        testLoop().advance(c.timeout - 0.5);
        settle();
        EXPECT_FALSE(failed) << c.engineCall;
        testLoop().advance(1);
        settle();
        EXPECT_TRUE(failed) << c.engineCall;
    }
    window->connection.reset();
    std::optional<Error> error;
    (void)viewModel
        ->sendFileTransferRequest(FileTransferRequests::rpc(FileTransferRequests::readDir(1, ":/")), std::nullopt,
                                  nullptr)
        .catchError([&](const Error& e) { error = e; });
    settle();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), -2104);
}

TEST_F(FileTransferWindowTest, CancellingAPausedTaskCleansUpAfterItOnItsOwnSide) {
    peerLevels(2, 2);
    auto upload = taskRow(21, FileTransferListType::local, FileTransferStatusModel::paused(false, 0.5f), "up.bin");
    upload.uuidSting = "UP-21";
    const fs::path folder = scratch.path() / "Downloads";
    fs::create_directories(folder);
    std::ofstream(folder / "big.bin.downloading") << "half";
    std::ofstream(scratch.path() / "outside.downloading") << "not ours";
    auto download = taskRow(22, FileTransferListType::remote, FileTransferStatusModel::paused(false, 0.5f), "big.bin");
    download.acceptPath = folder.string();
    auto inside = std::make_shared<FileTransferGroupFileInfo>(
        "big.bin", FileTransferFileUntil::fileURL(folder / "big.bin.downloading"));
    auto escaping = std::make_shared<FileTransferGroupFileInfo>(
        "x", FileTransferFileUntil::fileURL(scratch.path() / "outside.downloading"));
    download.fileInfos = std::vector{inside, escaping};
    download.currentFile = inside;
    viewModel->statusFileDataSource = {upload, download};

    viewModel->cancelItemAction(21, true);
    viewModel->cancelItemAction(22, true);
    settle();
    const auto clears = requestsOf(VexoPb_FileTransferFtpRequest::kClearSendTemp);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].clear_send_temp().task_unique_id(), "UP-21");
    EXPECT_FALSE(fs::exists(folder / "big.bin.downloading"));
    EXPECT_TRUE(fs::exists(scratch.path() / "outside.downloading"));
    EXPECT_TRUE(viewModel->statusFileDataSource.empty());
    EXPECT_EQ(viewModel->cancelStatusFileDataSource.size(), 2u);
}

TEST_F(FileTransferWindowTest, DeletingOrClearingAFailedDownloadRemovesThePartialFileItKept) {
    const fs::path folder = scratch.path() / "Downloads";
    fs::create_directories(folder);
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"delete", [&] { viewModel->handleItemAction(40, FileTransferAction::delete_); }},
        {"clear", [&] { viewModel->removelAllDoneItem(); }},
    };
    for (const auto& c : cases) {
        std::ofstream(folder / "big.bin.downloading") << "kept for a retry";
        auto row = taskRow(40, FileTransferListType::remote, FileTransferStatusModel::failed(std::nullopt), "big.bin");
        row.acceptPath = folder.string();
        auto file = std::make_shared<FileTransferGroupFileInfo>(
            "big.bin", FileTransferFileUntil::fileURL(folder / "big.bin.downloading"));
        file->relPath = "big.bin";
        row.fileInfos = std::vector{file};
        row.currentFile = file;
        viewModel->statusFileDataSource = {row};
        c.act();
        settle();
        EXPECT_TRUE(viewModel->statusFileDataSource.empty()) << c.name;
        EXPECT_FALSE(fs::exists(folder / "big.bin.downloading")) << c.name;
    }
}

TEST_F(FileTransferWindowTest, APartialFileTheListRemovesLeavesTheLocalPaneThatShowsItsFolder) {
    peerLevels(2, 2);
    const fs::path folder = scratch.path() / "Downloads";
    fs::create_directories(folder);
    struct Case {
        const char* name;
        FileTransferStatusModel status;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"delete", FileTransferStatusModel::failed(std::nullopt),
         [&] { viewModel->handleItemAction(40, FileTransferAction::delete_); }},
        {"clear", FileTransferStatusModel::failed(std::nullopt), [&] { viewModel->removelAllDoneItem(); }},
        {"cancel paused", FileTransferStatusModel::paused(false, 0.5f), [&] { viewModel->cancelItemAction(40, true); }},
    };
    for (const auto& c : cases) {
        std::ofstream(folder / "big.bin.downloading") << "kept for a retry";
        viewModel->setCurrentLocalPath(folder.string());
        viewModel->refreshLocalTable();
        const auto listed = [&] {
            return std::any_of(viewModel->localFileDataSource.begin(), viewModel->localFileDataSource.end(),
                               [](const auto& entry) { return entry.name == "big.bin.downloading"; });
        };
        ASSERT_TRUE(localDone(listed)) << c.name;
        auto row = taskRow(40, FileTransferListType::remote, c.status, "big.bin");
        row.acceptPath = folder.string();
        auto file = std::make_shared<FileTransferGroupFileInfo>(
            "big.bin", FileTransferFileUntil::fileURL(folder / "big.bin.downloading"));
        row.fileInfos = std::vector{file};
        row.currentFile = file;
        viewModel->statusFileDataSource = {row};
        c.act();
        settle();
        ASSERT_FALSE(fs::exists(folder / "big.bin.downloading")) << c.name;
        EXPECT_TRUE(localDone([&] { return !listed(); })) << c.name;
    }
}

TEST_F(FileTransferWindowTest, StopOnAPeerThatCannotResumeOffersTheUpgradeInstead) {
    peerLevels(2, 0);
    viewModel->statusFileDataSource = {
        taskRow(30, FileTransferListType::local, FileTransferStatusModel::inProgress(0.2f))};
    viewModel->handleItemAction(30, FileTransferAction::stop);
    EXPECT_EQ(
        window->count("question " + LocalizedTable::text("Control.Trigger.Filetransfer.Resume.Update.Alert.title")),
        1u);
}

TEST_F(FileTransferWindowTest, TheRefreshTimerRunsWhileATaskWaitsOrRuns) {
    viewModel->statusFileDataSource = {
        taskRow(40, FileTransferListType::local, FileTransferStatusModel::inProgress(0.1f))};
    viewModel->startTaskRefreshTimer();
    const size_t first = window->count("statusList 0");
    testLoop().advance(1.05);
    settle();
    EXPECT_EQ(window->count("statusList 0"), first + 1);
    viewModel->statusFileDataSource[0].status = FileTransferStatusModel::paused(false, 0.1f);
    testLoop().advance(1.05);
    settle();
    EXPECT_EQ(viewModel->taskRefreshTimer, nullptr);
    const size_t stopped = window->count("statusList 0");
    testLoop().advance(3);
    settle();
    EXPECT_EQ(window->count("statusList 0"), stopped);
}
