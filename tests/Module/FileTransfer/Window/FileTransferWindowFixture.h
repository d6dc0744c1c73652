#pragma once

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDiskQueue.h"
#include "Module/FileTransfer/ViewModel/FileTransferLocalWork.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Platform/KeyValueStore.h"
#include "Platform/LocalPlaces.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Platform/fake/FakeLocalPlaces.h"
#include "Platform/fake/FakeWorkspace.h"
#include "Proto/PbCodec.h"
#include "tests/Module/FileTransfer/Connect/FileTransferConnectFixture.h"

#include <functional>
#include <string>
#include <vector>

// The window's view controller as its model sees it: every call written down, sheets held until the test answers.
class RecordingTransferWindow final : public FileTransferWindowSeam {
public:
    struct Conflict {
        std::string title;
        bool applyToAll = false;
        std::vector<std::string> buttons;
        std::function<void(int, bool)> completion;
    };

    std::weak_ptr<FileTransferConnectManager> connection;
    std::optional<ConnectDeviceInput> input;
    std::vector<std::string> calls;
    std::vector<std::function<void()>> confirmations;
    std::vector<Conflict> conflicts;
    std::map<FileTransferListType, std::vector<std::size_t>> selection;
    std::optional<double> ratio = 0.3;

    [[nodiscard]] size_t count(const std::string& call) const {
        return size_t(std::count(calls.begin(), calls.end(), call));
    }
    [[nodiscard]] std::vector<std::string> toasts() const {
        std::vector<std::string> found;
        for (const auto& call : calls)
            if (call.starts_with("toast "))
                found.push_back(call.substr(6));
        return found;
    }

    // ---- The engine's part ----
    void showCenterLoading(const std::string&) override {}
    void hideCenterLoading() override {}
    void updateLoadingText(const std::string&) override {}
    void showSilentUpgradeLoading(bool) override {}
    void updateSilentUpgradeLoadingText(const std::string&) override {}
    void updateSilentUpgradeLoadingCountDownText(std::optional<int>) override {}
    void updateSilentUpgradeLoadingResult(FileTransferUpgradeResult) override {}
    std::string getSilentUpgradeLoadingResultText() override { return {}; }
    void showDisconnectAlert(const std::string& message) override { calls.push_back("disconnect " + message); }
    bool hasWindow() const override { return true; }
    std::optional<ConnectResolution::Screen> screen() const override { return std::nullopt; }
    void showQuestionSheet(const std::string& title, const std::string&, const std::string&, const std::string&,
                           std::function<void(bool)>) override {
        calls.push_back("question " + title);
    }
    void showTopTipsToAutoRestartAndUpdate() override {}
    bool focusControlWindow(const std::string&) override { return false; }
    void closeWindow() override { calls.push_back("closeWindow"); }
    void showRemoteLoading() override { calls.push_back("remoteLoading"); }
    void hideRemoteLoading() override { calls.push_back("hideRemoteLoading"); }
    void setRemoteSendButtonEnabled(bool enabled) override {
        calls.push_back(enabled ? "remoteSend on" : "remoteSend off");
    }
    // The window's forwards to its model; the tests call the model directly.
    void keepLocalPathWhenCloseWindow() override {}
    void keepRemotePathWhenCloseWindow() override {}
    void saveStatusData() override {}
    void saveHeightRatio() override {}
    void stopAllTaskWhenClose() override {}
    void cancelAllTaskWhenClose() override {}
    void restoreTransferTasks() override { calls.push_back("restore"); }
    void addStatusItems(bool) override {}
    void loadRemoteRootPath(std::function<void()>, std::function<void()>) override {}
    void loadRemoteInitData() override {}
    void handlePeerRequest(const VexoPb_FileTransferFtpRequest&) override {}

    // ---- The window's part ----
    std::shared_ptr<FileTransferConnectManager> connectManager() const override { return connection.lock(); }
    std::optional<ConnectDeviceInput> connectDeviceInput() const override { return input; }
    void showDeleteAlert(bool isRemote, const std::vector<std::size_t>& indexSet,
                         std::function<void()> completion) override {
        calls.push_back(std::string("deleteAlert ") + (isRemote ? "remote " : "local ") +
                        std::to_string(indexSet.size()));
        confirmations.push_back(std::move(completion));
    }
    void showStopTransferAlert(std::function<void()> completion) override {
        calls.push_back("stopAlert");
        confirmations.push_back(std::move(completion));
    }
    void showClearAllAlert(std::function<void()> completion) override {
        calls.push_back("clearAllAlert");
        confirmations.push_back(std::move(completion));
    }
    void showDeleteFailAlert() override { calls.push_back("deleteFail"); }
    void showOpenFailAlert() override { calls.push_back("openFail"); }
    void showFileConflictAlert(const std::string& title, const std::string&, bool applyToAll,
                               const std::vector<std::string>& buttons,
                               std::function<void(int, bool)> completion) override {
        conflicts.push_back({title, applyToAll, buttons, std::move(completion)});
    }
    void showToast(const std::string& text) override { calls.push_back("toast " + text); }
    void reloadTable(FileTransferListType pane) override { calls.push_back("reload " + side(pane)); }
    std::vector<std::size_t> takeSelectedRows(FileTransferListType pane) override {
        calls.push_back("takeSelection " + side(pane));
        return std::exchange(selection[pane], {});
    }
    void selectRow(FileTransferListType pane, std::size_t row) override {
        calls.push_back("select " + side(pane) + " " + std::to_string(row));
    }
    void editName(FileTransferListType pane, std::size_t row) override {
        calls.push_back("edit " + side(pane) + " " + std::to_string(row));
    }
    void setLocalSendButtonEnabled(bool enabled) override {
        calls.push_back(enabled ? "localSend on" : "localSend off");
    }
    void showLocalLoading() override { calls.push_back("localLoading"); }
    void hideLocalLoading() override { calls.push_back("hideLocalLoading"); }
    void setLocalNewFolderEnabled(bool enabled) override {
        calls.push_back(enabled ? "localNewFolder on" : "localNewFolder off");
    }
    void reloadStatusList(std::size_t completedCount) override {
        calls.push_back("statusList " + std::to_string(completedCount));
    }
    void scrollStatusListToTop() override { calls.push_back("scrollTop"); }
    void clearFirstResponder() override { calls.push_back("clearFirstResponder"); }
    std::optional<double> statusListRatio() const override { return ratio; }

private:
    static std::string side(FileTransferListType pane) {
        return pane == FileTransferListType::local ? "local" : "remote";
    }
};

// One analytics report.
struct RecordedEvent {
    std::string id;
    std::map<std::string, std::string> params;
};

// A file-transfer window's model over its real connection, the fake engine and a fake service, on the manual
// clock. The peer's answers are handed in by the test.
class FileTransferWindowTest : public FileTransferConnectTest {
protected:
    void SetUp() override {
        FileTransferConnectTest::SetUp();
        KeyValueStore::setOpener([this](const std::string& id) {
            auto& store = stores[id];
            if (!store)
                store = std::make_shared<FakeKeyValueStore>();
            return store;
        });
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            RecordedEvent event{std::string(id), {}};
            for (const auto& param : params)
                event.params[param.key.rawValue] = param.value.description();
            events.push_back(std::move(event));
        });
        ConnectDeviceInput connectInput;
        connectInput.roomManager = room;
        connectInput.deviceId = "device-1";
        manager = FileTransferConnectManager::make(window, connectInput);
        connect();
        // Requests wait for the peer's first echo answer.
        peerLevels(1, 1);
        window->connection = manager;
        ConnectDeviceInput input;
        input.deviceId = "device-1";
        input.deviceInfo = std::make_shared<DeviceModel>();
        input.deviceInfo->deviceID = "device-1";
        window->input = input;
        viewModel = FileTransferViewModel::make(window);
        viewModel->places = places;
        viewModel->store = &store;
        viewModel->workspace = workspace;
    }
    void TearDown() override {
        viewModel.reset();
        settle();
        StatisticsEvent::setReportObserver(nullptr);
        KeyValueStore::setOpener(nullptr);
        FileTransferConnectTest::TearDown();
    }

    // The engine settled, and the window's and the transfers' file-system calls handed over so far answered.
    static void settle() {
        FileTransferConnectTest::settle();
        (void)testLoop().runUntil([] {
            FileTransferConnectTest::settle();
            return FileTransferLocalWork::outstandingWork() == 0 && FileTransferDiskQueue::outstandingWork() == 0 &&
                   testLoop().pendingTasks() == 0;
        });
        FileTransferConnectTest::settle();
    }
    // The local pane's file-system calls run on its own threads; their answers come back to the main queue. They
    // are real calls on the machine's disk (a folder made, a rename, the root's entries), which can wait on it beside
    // whatever else the machine writes: the bound only ends a broken run.
    static bool localDone(const std::function<bool()>& predicate) {
        return testLoop().runUntil(predicate, std::chrono::seconds(30));
    }
    void listLocal(const std::string& path) {
        viewModel->loadLocalFileListInDirectory(path, false);
        ASSERT_TRUE(localDone([&] { return !viewModel->isLocalLoading(); }));
    }

    // The peer's first echo answer with its file-transfer levels.
    void peerLevels(int ftp, int ftp2) {
        model().deviceId = "device-1";
        VexoPb_FeatureFlag flags;
        flags.set_ff_file_transfer_ftp(ftp);
        flags.set_ff_file_transfer_ftp2(ftp2);
        model().pbRpcManager().channelDidReady(flags);
    }
    // The file-transfer requests sent so far, oldest first.
    [[nodiscard]] std::vector<VexoPb_Message> requests() const {
        std::vector<VexoPb_Message> found;
        for (const auto& call : FakeEngine::shared().calls()) {
            VexoPb_Message message;
            if ((call.name == "sendControlData" || call.name == "sendFileData") &&
                PbCodec::decode(call.bytes, message) && message.has_rpc_request() &&
                message.rpc_request().has_file_transfer_ftp_request())
                found.push_back(std::move(message));
        }
        return found;
    }
    [[nodiscard]] std::vector<VexoPb_FileTransferFtpRequest>
    requestsOf(VexoPb_FileTransferFtpRequest::WhichCase which) const {
        std::vector<VexoPb_FileTransferFtpRequest> found;
        for (const auto& message : requests())
            if (message.rpc_request().file_transfer_ftp_request().which_case() == which)
                found.push_back(message.rpc_request().file_transfer_ftp_request());
        return found;
    }
    // Answers the last request of that kind.
    void answer(VexoPb_FileTransferFtpRequest::WhichCase which,
                const std::function<void(VexoPb_FileTransferFtpResponse&)>& fill) {
        settle();
        const auto all = requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->rpc_request().file_transfer_ftp_request().which_case() == which) {
                VexoPb_Message reply;
                reply.mutable_rpc_response()->mutable_response_header()->set_request_id(
                    it->rpc_request().request_header().request_id());
                fill(*reply.mutable_rpc_response()->mutable_file_transfer_ftp_response());
                model().didReceivePbMessage(SentProtoBufMessageChannel::text, reply);
                // What the answer leads to may send again.
                settle();
                settle();
                return;
            }
        ADD_FAILURE() << "no such request";
    }
    void answerListing(const std::vector<VexoPb_FileEntry>& entries) {
        answer(VexoPb_FileTransferFtpRequest::kReadDir, [&](VexoPb_FileTransferFtpResponse& r) {
            r.mutable_file_directory()->set_file_error(vexo_pb::FT_SUCCEEDED);
            for (const auto& entry : entries)
                *r.mutable_file_directory()->add_entries() = entry;
        });
    }
    [[nodiscard]] std::vector<const RecordedEvent*> eventsNamed(const std::string& id) const {
        std::vector<const RecordedEvent*> found;
        for (const auto& event : events)
            if (event.id == id)
                found.push_back(&event);
        return found;
    }

    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores;
    FileTransferStoreManager store{[](const std::string& id) { return KeyValueStore::open(id); },
                                   [] { return std::optional<std::string>("user-1"); }};
    std::shared_ptr<RecordingTransferWindow> window = std::make_shared<RecordingTransferWindow>();
    std::shared_ptr<FakeLocalPlaces> places = std::make_shared<FakeLocalPlaces>();
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FileTransferViewModel> viewModel;
    std::vector<RecordedEvent> events;
};

inline VexoPb_FileEntry fileEntry(int type, const std::string& name, uint64_t size, const std::string& fullPath,
                                  const std::string& iconType = "", uint64_t modified = 0) {
    VexoPb_FileEntry entry;
    entry.set_entry_type(static_cast<vexo_pb::FileType>(type));
    entry.set_name(name);
    entry.set_size(size);
    entry.set_full_path(fullPath);
    entry.set_icon_type(iconType);
    entry.set_modified_time(modified);
    return entry;
}

inline FileTransferStatusListModel taskRow(int64_t index, FileTransferListType type, FileTransferStatusModel status,
                                           const std::string& name = "a.txt") {
    FileTransferStatusListModel row;
    row.index = index;
    row.transferType = type;
    row.status = status;
    row.name = name;
    row.sendPath = "/from/" + name;
    row.acceptPath = "C:\\to";
    row.transferUrl = "file:///from/" + name;
    return row;
}
