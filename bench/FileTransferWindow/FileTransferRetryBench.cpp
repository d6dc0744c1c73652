// "Retry all" over 1 000 failed downloads in a window whose task list is stored: the main queue's longest gap
// from the click until every row has been handed to the engine and the list stored. The window has no connection,
// so each task ends at once as the engine finds no peer; that work is part of what the main queue does meanwhile.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/file_transfer_retry_bench --benchmark_repetitions=5
// The figure is the counter "longest_gap_ms" (goal: at most 100 ms).

#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Platform/MainQueueDriver.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Platform/linux/QtMainQueueDriver.h"
#include "bench/support/MainQueueTicker.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kRows = 1000;

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "file_transfer_retry_bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    static const bool driven = (installMainQueueDriver(std::make_shared<QtMainQueueDriver>()), true);
    (void)driven;
    return *app;
}

// A window of one device with nothing on the screen.
class QuietWindow final : public FileTransferWindowSeam {
public:
    void showCenterLoading(const std::string&) override {}
    void hideCenterLoading() override {}
    void updateLoadingText(const std::string&) override {}
    void showSilentUpgradeLoading(bool) override {}
    void updateSilentUpgradeLoadingText(const std::string&) override {}
    void updateSilentUpgradeLoadingCountDownText(std::optional<int>) override {}
    void updateSilentUpgradeLoadingResult(FileTransferUpgradeResult) override {}
    std::string getSilentUpgradeLoadingResultText() override { return {}; }
    void showDisconnectAlert(const std::string&) override {}
    bool hasWindow() const override { return true; }
    std::optional<ConnectResolution::Screen> screen() const override { return std::nullopt; }
    void showQuestionSheet(const std::string&, const std::string&, const std::string&, const std::string&,
                           std::function<void(bool)>) override {}
    bool focusControlWindow(const std::string&) override { return false; }
    void closeWindow() override {}
    void showRemoteLoading() override {}
    void hideRemoteLoading() override {}
    void setRemoteSendButtonEnabled(bool) override {}
    void keepLocalPathWhenCloseWindow() override {}
    void keepRemotePathWhenCloseWindow() override {}
    void saveStatusData() override {}
    void saveHeightRatio() override {}
    void stopAllTaskWhenClose() override {}
    void cancelAllTaskWhenClose() override {}
    void restoreTransferTasks() override {}
    void addStatusItems(bool) override {}
    void loadRemoteRootPath(std::function<void()>, std::function<void()>) override {}
    void loadRemoteInitData() override {}
    void handlePeerRequest(const VexoPb_FileTransferFtpRequest&) override {}
    std::shared_ptr<FileTransferConnectManager> connectManager() const override { return nullptr; }
    std::optional<ConnectDeviceInput> connectDeviceInput() const override {
        ConnectDeviceInput input;
        input.deviceId = "bench-device";
        return input;
    }
    void showDeleteAlert(bool, const std::vector<std::size_t>&, std::function<void()>) override {}
    void showStopTransferAlert(std::function<void()>) override {}
    void showClearAllAlert(std::function<void()>) override {}
    void showDeleteFailAlert() override {}
    void showOpenFailAlert() override {}
    void showFileConflictAlert(const std::string&, const std::string&, bool, const std::vector<std::string>&,
                               std::function<void(int, bool)>) override {}
    void showToast(const std::string&) override {}
    void reloadTable(FileTransferListType) override {}
    std::vector<std::size_t> takeSelectedRows(FileTransferListType) override { return {}; }
    void selectRow(FileTransferListType, std::size_t) override {}
    void editName(FileTransferListType, std::size_t) override {}
    void setLocalSendButtonEnabled(bool) override {}
    void showLocalLoading() override {}
    void hideLocalLoading() override {}
    void setLocalNewFolderEnabled(bool) override {}
    void reloadStatusList(std::size_t) override {}
    void scrollStatusListToTop() override {}
    void clearFirstResponder() override {}
    std::optional<double> statusListRatio() const override { return 0.3; }
};

FileTransferStatusListModel failedDownload(int64_t index) {
    FileTransferStatusListModel row;
    row.index = index;
    row.transferType = FileTransferListType::remote;
    row.status = FileTransferStatusModel::failed(std::nullopt);
    row.transferUrl = ":/C:%5CShared%5Creport-" + std::to_string(index) + ".pdf";
    row.name = "report-" + std::to_string(index) + ".pdf";
    row.fileType = "pdf";
    row.size = 1048576 * (index % 50 + 1);
    row.sendPath = "C:\\Shared\\report-" + std::to_string(index) + ".pdf";
    row.acceptPath = "/nonexistent/velkor-bench/Downloads";
    return row;
}

void BM_RetryAllOf1000FailedDownloads(benchmark::State& state) {
    auto& app = application();
    auto kept = std::make_shared<FakeKeyValueStore>();
    FileTransferStoreManager store([kept](const std::string&) { return kept; },
                                   [] { return std::optional<std::string>("bench-user"); });
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_shared<QuietWindow>();
        auto model = FileTransferViewModel::make(window);
        model->store = &store;
        for (int64_t i = 0; i < kRows; ++i)
            model->statusFileDataSource.push_back(failedDownload(i + 1));
        QCoreApplication::processEvents();
        MainQueueTicker ticker;
        state.ResumeTiming();

        // What the bar's Start does past its double-click guard: failed rows are retried.
        model->startAllItem(false);
        // Until no row waits any more: every task reached the engine and ended there.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const auto waiting = [&] {
            for (const auto& row : model->statusFileDataSource)
                if (row.status.state == FileTransferStatusModel::Case::wait)
                    return true;
            return false;
        };
        while (waiting() && std::chrono::steady_clock::now() < until)
            app.processEvents(QEventLoop::AllEvents, 5);
        store.waitForWrites();

        state.PauseTiming();
        ticker.stop();
        app.processEvents();
        longest = std::max(longest, ticker.longestGapMs());
        state.counters["still_waiting"] = double(waiting());
        state.counters["retried"] = double(
            std::count_if(model->statusFileDataSource.begin(), model->statusFileDataSource.end(),
                          [](const auto& row) { return row.status.state != FileTransferStatusModel::Case::failed; }));
        model.reset();
        app.processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_gap_ms"] = longest;
}

BENCHMARK(BM_RetryAllOf1000FailedDownloads)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
