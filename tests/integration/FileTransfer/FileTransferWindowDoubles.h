/*
 * Stands in for the window between the transfer engine and a real session. The engine calls
 * WindowModel as its delegate; the model passes requests and responses on to the session through
 * its weak connection and records how tasks end in plain lists that callers poll. Requests from
 * the peer take the other way, through WindowView to the download manager's queue. Callers hold
 * the model in a shared_ptr, call makeManagers(), set the view's model and then call
 * startSession(), which fills in the connection. They must keep the returned manager, since the
 * model does not own it.
 */
#pragma once

// The window of a file-transfer session as far as the engine needs it, for runs against DevService and the
// simulated device: its two managers and its requests through the real session. No test framework here: the
// kill-and-restore child process uses it too.

#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDelegate.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferTaskQueueManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferViewControllerRef.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace FileTransferWindowDoubles {

namespace fs = std::filesystem;

// The device joins under this id and the session connects to it, so both sides have to use the
// same constant.
inline constexpr char kDevice[] = "dev-win-01";

// The standard fixes the output of mt19937, so the same size and seed give the same bytes in every
// run. Tests use different seeds to tell files apart.
inline std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = char(engine() & 0xff);
    return bytes;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison with the expected bytes and not as an exception.
inline std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Creates missing parent folders and replaces an existing file. The stream is a temporary that
// closes at the end of the statement, so the bytes are written out before the function returns.
inline void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file below a folder with its bytes.
inline std::map<std::string, std::string> contents(const fs::path& folder) {
    // Keys are paths relative to the folder, so two trees in different places compare equal.
    // Directories add no entry of their own, and a missing folder makes the iterator throw.
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            all[fs::relative(entry.path(), folder).string()] = read(entry.path());
    return all;
}

// Owns both managers, while they get a weak reference back, so there is no ownership cycle.
// Callbacks that callers do not need are empty.
class WindowModel final : public FileTransferDelegate, public std::enable_shared_from_this<WindowModel> {
public:
    // Empty until startSession() sets it, and expired once the session's owner lets go, so every
    // use locks it first.
    std::weak_ptr<FileTransferConnectManager> connection;
    std::shared_ptr<FileTransferManager> upload;
    std::shared_ptr<FileTransferManager> download;
    std::vector<int64_t> completed;
    // Error domain and code in order of arrival, without the task's index.
    std::vector<std::pair<std::string, int>> failures;
    // The user's answers to name conflicts, by task; the tasks asked about.
    std::map<int64_t, FileTransferFileConflictHandle> conflictAnswers;
    std::vector<int64_t> conflictsAsked;
    // May be left empty; transferProgress() checks before calling it.
    std::function<void(int64_t index, uint64_t transferredBytes)> onProgress;

    // A separate step because weak_from_this() yields an empty reference inside the constructor.
    // It has to run before a task is queued or a peer request arrives, as both use the managers.
    void makeManagers() {
        upload = FileTransferManager::make(FileTransferType::upload, weak_from_this(), 3);
        download = FileTransferManager::make(FileTransferType::download, weak_from_this(), 3);
    }
    Promise<std::map<int64_t, FileTransferFileConflictHandle>>
    transferFileConflict(const std::vector<FileTransferGrouInfo>& tasks) override {
        for (const auto& task : tasks)
            conflictsAsked.push_back(task.transferIndex);
        // The whole map is returned at once, whichever tasks were asked about. A task without an
        // entry stays unanswered.
        return Promise<std::map<int64_t, FileTransferFileConflictHandle>>::fulfilled(conflictAnswers);
    }
    Promise<VexoPb_RpcResponse> sendFileTransferRequest(VexoPb_RpcRequest request,
                                                        std::optional<SentProtoBufMessageChannel> channel,
                                                        std::function<void(int)> channelResult) override {
        auto live = connection.lock();
        // Without a session the promise is rejected immediately, so the caller gets an error and
        // does not wait for a reply that cannot come.
        if (!live)
            return Promise<VexoPb_RpcResponse>::rejected(Error("window", -2104));
        return live->controlStreamerModel().sendFileTransferRequest(std::move(request), channel,
                                                                    std::move(channelResult));
    }
    void sendFileTransferResponse(const VexoPb_RpcResponse& response) override {
        // A response has no caller waiting for it here, so it is dropped when the session is gone.
        if (auto live = connection.lock())
            live->controlStreamerModel().sendFileTransferResponse(response);
    }
    // Needs the peer's feature list: before it is known, or without a session, the answer is
    // false. A level of 1 is not enough, 2 is.
    bool isSupportListCompress() override {
        const auto flags = peerFeatureList();
        return flags && flags->ff_file_transfer_ftp() >= 2;
    }
    std::optional<VexoPb_FeatureFlag> peerFeatureList() override {
        auto live = connection.lock();
        return live ? live->serverFeatureList() : std::nullopt;
    }
    void transferSizeIndicator(int64_t, uint64_t) override {}
    bool updateTaskTotalBytes(const std::shared_ptr<FileTransferTaskInfoModel>&) override { return true; }
    void updateTaskFileInfos(const std::shared_ptr<FileTransferTaskInfoModel>&) override {}
    void transferFileProgressDetail(int64_t, const FileTransferOperationFileInfo&, const std::optional<std::string>&,
                                    FileTransferGroupFileStatus) override {}
    void transferProgress(int64_t index, uint64_t transferredBytes, float, float, double) override {
        if (onProgress)
            onProgress(index, transferredBytes);
    }
    void transferCompleted(int64_t index, const std::string&, const FileTransferResultInfo&) override {
        completed.push_back(index);
    }
    void transferFailed(int64_t, const Error& error, const FileTransferResultInfo&) override {
        failures.emplace_back(error.domain(), error.code());
    }
    // Pauses leave no trace in the model; tests watch the queue's operation list to see that one
    // has taken effect.
    void transferPaused(int64_t, const FileTransferResultInfo&, bool) override {}
    void waitingTaskPaused(int64_t, bool) override {}
    void transferFileDeleted(FileTransferType, int64_t, const std::string&) override {}
};

// The view controller double hands the peer's requests to the download direction.
class WindowView final : public FileTransferViewControllerRef {
public:
    // Weak, so the view does not keep the model alive; requests that arrive after its end are
    // ignored.
    std::weak_ptr<WindowModel> model;
    std::vector<std::string> alerts;

    void showCenterLoading(const std::string&) override {}
    void hideCenterLoading() override {}
    void updateLoadingText(const std::string&) override {}
    void showSilentUpgradeLoading(bool) override {}
    void updateSilentUpgradeLoadingText(const std::string&) override {}
    void updateSilentUpgradeLoadingCountDownText(std::optional<int>) override {}
    void updateSilentUpgradeLoadingResult(FileTransferUpgradeResult) override {}
    std::string getSilentUpgradeLoadingResultText() override { return {}; }
    void showDisconnectAlert(const std::string& message) override { alerts.push_back(message); }
    bool hasWindow() const override { return false; }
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
    // Runs the first callback straight away, inside the call, so what follows the root listing
    // goes on without one. The second callback is never called.
    void loadRemoteRootPath(std::function<void()> block, std::function<void()>) override { block(); }
    void loadRemoteInitData() override {}
    void handlePeerRequest(const VexoPb_FileTransferFtpRequest& request) override {
        // This is how the device's own requests reach a running download. The download manager is
        // used without a check, so makeManagers() must have run.
        if (auto live = model.lock())
            live->download->queueManager().handlePeerRequest(request);
    }
};

// The simulated device, joined to DevService's broker; its room is created a moment later. Nothing when it could
// not join.
inline std::shared_ptr<SimDevice> joinedDevice(SimDeviceOptions options = {}) {
    // The id and the single screen replace whatever the caller passed; other options are kept.
    options.deviceId = kDevice;
    options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
    auto device = SimDevice::create(std::move(options));
    // The token is made for the same id as the device's options. Callers have to test the result
    // for null, and then wait for the room before connecting.
    if (!device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}))
        return nullptr;
    return device;
}

// The window's session on the device's room, started as the window starts it.
inline std::shared_ptr<FileTransferConnectManager> startSession(WindowModel& model,
                                                                const std::shared_ptr<WindowView>& view,
                                                                const std::shared_ptr<ControllerConnectRoom>& room) {
    ConnectDeviceInput input;
    input.roomManager = room;
    input.deviceId = kDevice;
    auto manager = FileTransferConnectManager::make(view, input);
    // The connection is set before the start, so a request made while the session comes up already
    // finds it.
    model.connection = manager;
    manager->startConnection(false);
    return manager;
}

} // namespace FileTransferWindowDoubles
