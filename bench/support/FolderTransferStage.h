#pragma once

// What the folder-transfer benches share: DevService and a simulated device on loopback, a file-transfer window's
// model, engine and session as the program has them on its own main-queue driver, with a stand-in for the window's
// view, and a meter of the main queue's longest gap.

#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "DevService/DevService.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Platform/fake/FakeNetworkPathMonitor.h"
#include "Platform/linux/QtMainQueueDriver.h"
#include "Quarn/quarn.h"
#include "bench/support/BenchServiceSide.h"
#include "tests/integration/FileTransfer/FileTransferWindowDoubles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <variant>

namespace FolderTransferBench {

using namespace FileTransferWindowDoubles;

// The window's view: it passes the engine's and the session's calls to the model and selects what the bench says.
class BenchWindow final : public FileTransferWindowSeam {
public:
    std::weak_ptr<FileTransferViewModel> model;
    std::weak_ptr<FileTransferConnectManager> connection;
    ConnectDeviceInput input;
    std::vector<std::size_t> localSelection;
    std::vector<std::size_t> remoteSelection;
    int remoteLoadings = 0;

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
    void showTopTipsToAutoRestartAndUpdate() override {}
    bool focusControlWindow(const std::string&) override { return false; }
    void closeWindow() override {}
    void showRemoteLoading() override {}
    void hideRemoteLoading() override { ++remoteLoadings; }
    void setRemoteSendButtonEnabled(bool) override {}
    void keepLocalPathWhenCloseWindow() override {}
    void keepRemotePathWhenCloseWindow() override {}
    void saveStatusData() override {}
    void saveHeightRatio() override {}
    void stopAllTaskWhenClose() override {}
    void cancelAllTaskWhenClose() override {}
    void restoreTransferTasks() override {}
    void addStatusItems(bool) override {}
    void loadRemoteRootPath(std::function<void()> block, std::function<void()> errorHandler) override {
        if (auto live = model.lock())
            live->loadRemoteRootPath(std::move(block), std::move(errorHandler));
    }
    void loadRemoteInitData() override {
        if (auto live = model.lock())
            live->loadRemoteInitData();
    }
    void handlePeerRequest(const VexoPb_FileTransferFtpRequest& request) override {
        if (auto live = model.lock())
            live->remoteManager().queueManager().handlePeerRequest(request);
    }
    std::shared_ptr<FileTransferConnectManager> connectManager() const override { return connection.lock(); }
    std::optional<ConnectDeviceInput> connectDeviceInput() const override { return input; }
    void showDeleteAlert(bool, const std::vector<std::size_t>&, std::function<void()> completion) override {
        completion();
    }
    void showStopTransferAlert(std::function<void()> completion) override { completion(); }
    void showClearAllAlert(std::function<void()> completion) override { completion(); }
    void showDeleteFailAlert() override {}
    void showOpenFailAlert() override {}
    void showFileConflictAlert(const std::string&, const std::string&, bool, const std::vector<std::string>&,
                               std::function<void(int, bool)> completion) override {
        completion(1, true);
    }
    void showToast(const std::string&) override {}
    void reloadTable(FileTransferListType) override {}
    std::vector<std::size_t> takeSelectedRows(FileTransferListType pane) override {
        return std::exchange(pane == FileTransferListType::local ? localSelection : remoteSelection, {});
    }
    void selectRow(FileTransferListType, std::size_t) override {}
    void editName(FileTransferListType, std::size_t) override {}
    void setLocalSendButtonEnabled(bool) override {}
    void showLocalLoading() override {}
    void hideLocalLoading() override {}
    void setLocalNewFolderEnabled(bool) override {}
    void reloadStatusList(std::size_t) override {}
    void scrollStatusListToTop() override {}
    void clearFirstResponder() override {}
    std::optional<double> statusListRatio() const override { return 0.4; }
};

// The longest time between two turns of the main queue's 1 ms heartbeat, less the heartbeat's own period.
class GapMeter {
public:
    GapMeter() {
        beat_.setTimerType(Qt::PreciseTimer);
        beat_.setInterval(1);
        QObject::connect(&beat_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void restart() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        beat_.start();
    }
    [[nodiscard]] double longestMs() const { return std::max(0.0, double(longest_) / 1e6 - 1.0); }

private:
    QTimer beat_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

struct FolderTransferStage {
    int argc = 0;
    QCoreApplication app{argc, nullptr};
    std::shared_ptr<FakeNetworkPathMonitor> network = std::make_shared<FakeNetworkPathMonitor>();
    std::unique_ptr<DevService> service;
    std::shared_ptr<SimDevice> device;
    FileTransferStoreManager store{[](const std::string&) { return std::make_shared<FakeKeyValueStore>(); },
                                   [] { return std::optional<std::string>("10001"); }};
    std::shared_ptr<BenchWindow> view = std::make_shared<BenchWindow>();
    std::shared_ptr<FileTransferViewModel> model;
    std::shared_ptr<ControllerConnectRoom> room;
    std::shared_ptr<FileTransferConnectManager> connection;
    // Wakes the waiting loop now and then for state that changes without a post.
    QTimer wake;

    FolderTransferStage() {
        installMainQueueDriver(std::make_shared<QtMainQueueDriver>());
        wake.start(10);
        service = startBenchServiceSide(network);
        SimDeviceOptions options;
        options.framesPerSecond = 0;
        device = joinedDevice(options);
        if (!device || !wait([&] { return device->roomState() == ConnectionControlledRoomCreated; }))
            std::abort();

        model = FileTransferViewModel::make(view);
        model->store = &store;
        model->places = nullptr;
        view->model = model;
        room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        view->input.roomManager = room;
        view->input.deviceId = kDevice;
        view->input.deviceInfo = std::make_shared<DeviceModel>();
        view->input.deviceInfo->deviceID = kDevice;
        connection = FileTransferConnectManager::make(view, view->input);
        view->connection = connection;
        connection->startConnection(false);
        if (!wait([&] { return connection->controlStreamerModel().pbRpcManager().isReady(); }) ||
            !wait([&] { return view->remoteLoadings > 0; }))
            std::abort();
        model->getRemoteTable("C:\\Default");
        if (!wait([&] {
                return model->currentRemotePath() == "C:\\Default" && !model->historyRemoteStack.empty() &&
                       model->historyRemoteStack.back() == "C:\\Default";
            }))
            std::abort();
    }
    // Runs the program's event loop until the predicate holds (30 minutes at most).
    static bool wait(const std::function<bool()>& predicate) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(30);
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }
};

// Fills `root` with 100 folders of 1000 small files each, the same bytes on every run.
inline void writeBigFolder(const fs::path& root) {
    constexpr int kFolders = 100;
    constexpr int kFilesPerFolder = 1000;
    for (int f = 0; f < kFolders; ++f) {
        const fs::path sub = root / ("part-" + std::to_string(f));
        fs::create_directories(sub);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            const int n = f * kFilesPerFolder + i;
            std::ofstream(sub / ("file-" + std::to_string(n) + ".txt"), std::ios::binary)
                << randomBytes(size_t(n % 211), unsigned(n));
        }
    }
}

// The main queue's longest gaps during one send: while the task was prepared (from the send button until the
// first bytes move) and while its files moved.
struct SendGaps {
    double preparing = 0;
    double transferring = 0;
};

// Selects the row named "Big" of a listed pane, presses that pane's send button and follows the transfer row it
// adds until it ends as `success`; otherwise the step that went wrong.
template <class Rows>
std::variant<SendGaps, std::string> sendBig(FolderTransferStage& stage, GapMeter& meter, const Rows& rows,
                                            std::vector<std::size_t>& selection, std::function<void()> send,
                                            FileTransferStatusModel::Case success, const std::string& transfer) {
    using State = FileTransferStatusModel::Case;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == "Big")
            selection = {i};
    const std::size_t before = stage.model->statusFileDataSource.size();
    meter.restart();
    QTimer::singleShot(0, std::move(send));
    const auto row = [&]() -> const FileTransferStatusListModel* {
        const auto& list = stage.model->statusFileDataSource;
        return list.size() > before ? &list.front() : nullptr;
    };
    const auto ended = [&] { return row() && (row()->status.state == success || row()->status.state == State::failed); };
    if (!FolderTransferStage::wait([&] { return ended() || (row() && row()->status.state == State::progress); }))
        return "the " + transfer + " never started";
    SendGaps gaps;
    gaps.preparing = meter.longestMs();
    meter.restart();
    if (!FolderTransferStage::wait(ended) || row()->status.state != success)
        return "the " + transfer + " failed";
    gaps.transferring = meter.longestMs();
    return gaps;
}

} // namespace FolderTransferBench
