#pragma once

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferViewControllerRef.h"
#include "Platform/Paths.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"
#include "Resources/LocalizedTable.h"
#include "tests/Common/ControllerRoom/RoomTestSupport.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"

#include <functional>
#include <string>
#include <vector>

// The file-transfer window as the engine sees it: every call is written down in order.
class RecordingFileTransferView final : public FileTransferViewControllerRef {
public:
    std::vector<std::string> calls;
    std::vector<std::string> loadings;
    std::vector<std::string> alerts;
    std::vector<std::optional<int>> countDowns;
    std::vector<VexoPb_FileTransferFtpRequest> peerRequests;
    std::vector<std::function<void(bool)>> sheets;
    bool window = true;
    bool controlWindowOpen = false;
    bool rootListingSucceeds = true;

    void showCenterLoading(const std::string& text) override { loadings.push_back(text); }
    void hideCenterLoading() override { calls.push_back("hideCenterLoading"); }
    void updateLoadingText(const std::string& text) override { calls.push_back("loadingText " + text); }
    void showSilentUpgradeLoading(bool show) override {
        calls.push_back(show ? "upgradeLoading on" : "upgradeLoading off");
    }
    void updateSilentUpgradeLoadingText(const std::string& text) override { calls.push_back("upgradeText " + text); }
    void updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) override { countDowns.push_back(seconds); }
    void updateSilentUpgradeLoadingResult(FileTransferUpgradeResult result) override {
        calls.push_back("upgradeResult " + std::to_string(int(result)));
    }
    std::string getSilentUpgradeLoadingResultText() override { return "upgrading"; }
    void showDisconnectAlert(const std::string& message) override { alerts.push_back(message); }
    bool hasWindow() const override { return window; }
    std::optional<ConnectResolution::Screen> screen() const override { return std::nullopt; }
    void showQuestionSheet(const std::string& title, const std::string&, const std::string&, const std::string&,
                           std::function<void(bool)> completion) override {
        calls.push_back("sheet " + title);
        sheets.push_back(std::move(completion));
    }
    std::vector<std::shared_ptr<RecordingWindow::RecordingToast>> topToasts;
    [[nodiscard]] std::shared_ptr<TriggerUpgradeTopToast>
    addTriggerUpgradeTopToast(std::function<void()> later, std::function<void()> closed) override {
        auto toast = std::make_shared<RecordingWindow::RecordingToast>();
        toast->later = std::move(later);
        toast->closed = std::move(closed);
        topToasts.push_back(toast);
        return toast;
    }
    bool focusControlWindow(const std::string&) override { return controlWindowOpen; }
    void closeWindow() override { calls.push_back("closeWindow"); }
    void showRemoteLoading() override { calls.push_back("remoteLoading"); }
    void hideRemoteLoading() override { calls.push_back("hideRemoteLoading"); }
    void setRemoteSendButtonEnabled(bool enabled) override { calls.push_back(enabled ? "send on" : "send off"); }
    void keepLocalPathWhenCloseWindow() override { calls.push_back("keepLocalPath"); }
    void keepRemotePathWhenCloseWindow() override { calls.push_back("keepRemotePath"); }
    void saveStatusData() override { calls.push_back("saveStatusData"); }
    void saveHeightRatio() override { calls.push_back("saveHeightRatio"); }
    void stopAllTaskWhenClose() override { calls.push_back("stopAllTask"); }
    void cancelAllTaskWhenClose() override { calls.push_back("cancelAllTask"); }
    void restoreTransferTasks() override { calls.push_back("restore"); }
    void addStatusItems(bool onlyAutoPaused) override { calls.push_back(onlyAutoPaused ? "start auto" : "start all"); }
    void loadRemoteRootPath(std::function<void()> block, std::function<void()> errorHandler) override {
        calls.push_back("rootPath");
        rootListingSucceeds ? block() : errorHandler();
    }
    void loadRemoteInitData() override { calls.push_back("initData"); }
    void handlePeerRequest(const VexoPb_FileTransferFtpRequest& request) override { peerRequests.push_back(request); }

    [[nodiscard]] size_t count(const std::string& call) const {
        return size_t(std::count(calls.begin(), calls.end(), call));
    }
};

// One file-transfer window's connection against the fake engine and a fake service, on the manual clock.
class FileTransferConnectTest : public testing::Test {
protected:
    void SetUp() override {
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        FakeEngine::shared().reset();
        Paths::setRootForTesting(scratch.path());
        Preferences::setStandard(preferences);
        KeyValueStorageManager::resetSharedForTesting();
        service = FakeRoomService();
        service.install();
        service.autoReply = [](const API&) { return FakeRoomService::room("token"); };
        ConnectErrorRecord::shared().reset();
        setNetworkUp(true);
        room = ControllerConnectRoom::make("device-1", ControllerConnectRoomType::control, std::nullopt);
    }
    void TearDown() override {
        manager.reset();
        room.reset();
        FakeEngine::shared().settle();
        testLoop().drain();
        FakeRoomService::uninstall();
        FakeEngine::shared().reset();
        Preferences::setStandard(nullptr);
        Paths::setRootForTesting({});
        KeyValueStorageManager::resetSharedForTesting();
        UserManager::resetSharedForTesting();
        StreamerManager::share().setVerboseLogHandler(nullptr);
    }

    static FakeEngine& engine() { return FakeEngine::shared(); }
    static void settle() {
        FakeEngine::shared().settle();
        testLoop().drain();
    }
    [[nodiscard]] uint32_t handle() const { return static_cast<uint32_t>(room->connectionHandle()); }
    FileTransferStreamerModel& model() { return manager->controlStreamerModel(); }

    void makeManager(std::optional<std::string> deviceId = std::string("device-1")) {
        ConnectDeviceInput input;
        input.roomManager = room;
        input.deviceId = std::move(deviceId);
        manager = FileTransferConnectManager::make(view, input);
    }
    void connect() {
        manager->startConnection(false);
        settle();
        engine().controllerRoomState(handle(), 2, 0);
        settle();
        engine().controllerPeerState(handle(), 5, 0);
        settle();
    }
    [[nodiscard]] std::vector<std::string> reconnectTexts() const {
        const std::string base = LocalizedTable::text("ConnectState.reconnecting");
        std::vector<std::string> found;
        // Every state change repeats the shown text; one entry per text in a row.
        for (const auto& text : view->loadings)
            if (text.starts_with(base) && (found.empty() || found.back() != text.substr(base.size())))
                found.push_back(text.substr(base.size()));
        return found;
    }

    ScratchFolder scratch;
    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    FakeRoomService service;
    RecordedAnalytics analytics;
    std::shared_ptr<RecordingFileTransferView> view = std::make_shared<RecordingFileTransferView>();
    std::shared_ptr<ControllerConnectRoom> room;
    std::shared_ptr<FileTransferConnectManager> manager;
};
