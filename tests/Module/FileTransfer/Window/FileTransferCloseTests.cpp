// Closing a file-transfer window and getting its tasks back at the next window of the device.

#include "Common/Helper/NotificationNames.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferCloseSteps.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "tests/Module/FileTransfer/Window/FileTransferWindowFixture.h"

#include <atomic>
#include <future>
#include <gmock/gmock.h>

using Case = FileTransferStatusModel::Case;

// Closes a file-transfer window through the close steps and checks what reaches the store, the
// key-value settings and the window registry. The fixture builds the steps from the base fixture's
// view model and manager, and its registry callbacks and home-refresh observer just raise
// counters. A closing test fills the task rows, starts the close and lets the loop settle before
// it reads the counters and the stored records. The last test leaves the steps aside and destroys
// a local work object while its calls are still held back.
class FileTransferCloseTest : public FileTransferWindowTest {
protected:
    void SetUp() override {
        FileTransferWindowTest::SetUp();
        homeRefresh = std::make_unique<NotificationToken>(NotificationCenter::defaultCenter().observe(
            NotificationName::refreshHomeData, nullptr, nullptr, [this](const Notification&) { ++homeRefreshes; }));
        FileTransferWindowRegistry registry;
        registry.removeWindow = [this] { ++removals; };
        // The name starts empty, so "device-1" has no control window until a test sets it.
        registry.hasControlWindow = [this](const std::string& device) { return device == controlWindowOf; };
        registry.releaseStreamerWhenTerminal = [this] { ++releases; };
        steps = FileTransferCloseSteps::make(viewModel, manager, registry);
    }
    void TearDown() override {
        // The observer and the registry callbacks hold a raw pointer to this fixture, so both
        // owners are let go before the base fixture is torn down.
        homeRefresh.reset();
        steps.reset();
        FileTransferWindowTest::TearDown();
    }
    [[nodiscard]] std::vector<FileTransferStatusListModel> stored() {
        return store.getModels<FileTransferStatusListModel>(std::nullopt, "device-1");
    }

    std::shared_ptr<FileTransferCloseSteps> steps;
    std::unique_ptr<NotificationToken> homeRefresh;
    int homeRefreshes = 0;
    int removals = 0;
    int releases = 0;
    std::string controlWindowOf;
};

TEST_F(FileTransferCloseTest, AResumablePeersTasksAreStoredAsTheyRanAndComeBackAsAutomaticPauses) {
    peerLevels(2, 2);
    viewModel->statusFileDataSource = {
        taskRow(1, FileTransferListType::local, FileTransferStatusModel::inProgress(0.3f), "running.txt"),
        taskRow(2, FileTransferListType::local, FileTransferStatusModel::paused(false, 0.2f), "user.txt"),
        taskRow(3, FileTransferListType::remote, FileTransferStatusModel::acceptSuccess(), "done.txt"),
    };
    viewModel->setCurrentRemotePath("C:\\work");
    // With a control window for the same device, the close is expected to ask once for the
    // streamer's release.
    controlWindowOf = "device-1";
    steps->handleWindowWillClose();
    EXPECT_EQ(removals, 0) << "the window waits for its connection to end";
    settle();
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(homeRefreshes, 1);
    EXPECT_EQ(releases, 1);
    // Finishing a second time must change nothing: the removal and refresh counters stay at 1.
    steps->finishWindowClose(false);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(homeRefreshes, 1);

    const auto records = stored();
    ASSERT_EQ(records.size(), 3u);
    // The running row is stored as still in progress; closing does not rewrite it as a pause.
    EXPECT_EQ(records[0].status.state, Case::progress);
    EXPECT_EQ(KeyValueStorageManager::shared().fileTransRemotePath.get().at("device-1"), "C:\\work");
    EXPECT_DOUBLE_EQ(KeyValueStorageManager::shared().fileTransHeightRatio.get().at("device-1"), 0.3);

    // A second view model on the same window and store plays the next window of the device, so its
    // rows can come from the stored records alone.
    auto next = FileTransferViewModel::make(window);
    next->store = &store;
    next->restoreTransferTasks();
    const auto& rows = next->statusFileDataSource;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].status.state, Case::progress);
    EXPECT_FLOAT_EQ(rows[0].status.progress, 0.3f);
    // The row that was running returns with its progress of 0.3 but under a new index, while the
    // row the user paused keeps index 2 and its non-automatic pause.
    EXPECT_NE(rows[0].index, 1);
    EXPECT_EQ(rows[1].status.state, Case::paused);
    EXPECT_FALSE(rows[1].status.isAuto);
    EXPECT_EQ(rows[1].index, 2);
    EXPECT_EQ(rows[2].status.state, Case::acceptSuccess);
}

TEST_F(FileTransferCloseTest, APeerThatCannotResumeHasItsTasksCancelledAndStoredUnchangedWithoutAQuestion) {
    peerLevels(2, 0);
    viewModel->statusFileDataSource = {
        taskRow(1, FileTransferListType::local, FileTransferStatusModel::inProgress(0.5f), "running.txt")};
    // Forget the calls made during set-up, so the loop below judges what the close itself caused.
    window->calls.clear();
    steps->handleWindowWillClose();
    settle();
    ASSERT_EQ(viewModel->statusFileDataSource.size(), 1u);
    EXPECT_EQ(viewModel->statusFileDataSource[0].status.state, Case::progress);
    const auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].status.state, Case::progress);
    for (const auto& call : window->calls)
        EXPECT_FALSE(call.starts_with("question ")) << call;
    EXPECT_EQ(releases, 0);
}

TEST_F(FileTransferCloseTest, AWindowTheConnectionAlreadyClosedStoresNothing) {
    peerLevels(2, 2);
    viewModel->statusFileDataSource = {taskRow(1, FileTransferListType::local, FileTransferStatusModel::wait(false))};
    model().isNeedCloseWindow = true;
    // The wait checked below means something only if the connection is up at this point.
    ASSERT_TRUE(manager->isConnecting.value());
    steps->handleWindowWillClose();
    settle();
    EXPECT_EQ(removals, 0) << "the connection is still up";
    // The end of the connection is what lets the pending close finish. The waiting row is still
    // not stored, and neither is the remote path.
    manager->isConnecting = false;
    settle();
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(KeyValueStorageManager::shared().fileTransRemotePath.get().empty());
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(homeRefreshes, 1);
}

TEST_F(FileTransferCloseTest, AWindowWithoutDeviceInfoStoresNothingAndListsNothing) {
    // Without device info there is no device to file the rows or the remote path under, so both
    // saves must leave the store and the settings empty.
    window->input->deviceInfo.reset();
    viewModel->statusFileDataSource = {taskRow(1, FileTransferListType::local, FileTransferStatusModel::wait(false))};
    viewModel->saveStatusData();
    viewModel->keepRemotePathWhenCloseWindow();
    EXPECT_TRUE(stored().empty());
    viewModel->loadInitialData();
    EXPECT_FALSE(viewModel->currentLocalPath());
    viewModel->loadRemoteInitData();
    EXPECT_EQ(window->count("remoteSend off"), 1u);
    EXPECT_EQ(window->count("hideRemoteLoading"), 1u);
}

// Calls handed to the local pane's work just before the window goes (the removal of a cancelled download's
// ".downloading" file) still run, unanswered, also those no thread had taken yet.
TEST_F(FileTransferCloseTest, CallsHandedToTheLocalWorkBeforeItGoesStillRunWithoutAnswers) {
    constexpr int kCalls = 50;
    // The counters are shared with the calls by value because the calls outlive the work object
    // that took them.
    auto ran = std::make_shared<std::atomic<int>>(0);
    auto answered = std::make_shared<std::atomic<int>>(0);
    // The gate holds back every call that has started, so the work object is destroyed with all 50
    // unfinished. It opens after the inner block, so a destructor that waited for the calls would
    // hang here.
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    {
        FileTransferLocalWork work;
        for (int i = 0; i < kCalls; ++i)
            work.run<int>(
                [ran, opened] {
                    opened.wait();
                    return ++*ran;
                },
                [answered](int) { ++*answered; });
    }
    gate.set_value();
    // A call raises the counter before it has fully ended, so the count of 50 is not enough and
    // the outstanding work must also drop to 0.
    EXPECT_TRUE(testLoop().runUntil([&] { return *ran == kCalls && FileTransferLocalWork::outstandingWork() == 0; }))
        << *ran << " of " << kCalls << " ran";
    // Give a late answer the chance to arrive before checking that none did.
    settle();
    EXPECT_EQ(*answered, 0);
}
