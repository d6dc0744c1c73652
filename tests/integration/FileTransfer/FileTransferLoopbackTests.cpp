// Uploads and downloads through a file-transfer window's own session, against the engine stand-in, DevService and
// a simulated device with a file system, all on loopback. Only the window is a double.

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "tests/Module/FileTransfer/Connect/FileTransferConnectFixture.h"
#include "tests/integration/APITestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <gmock/gmock.h>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr char kDevice[] = "dev-win-01";

std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = char(engine() & 0xff);
    return bytes;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            all[fs::relative(entry.path(), folder).string()] = read(entry.path());
    return all;
}

// The window model as far as the engine needs it: its two managers, its requests through the real session.
class WindowModel final : public FileTransferDelegate, public std::enable_shared_from_this<WindowModel> {
public:
    std::weak_ptr<FileTransferConnectManager> connection;
    std::shared_ptr<FileTransferManager> upload;
    std::shared_ptr<FileTransferManager> download;
    std::vector<int64_t> completed;
    std::vector<std::pair<std::string, int>> failures;

    void makeManagers() {
        upload = FileTransferManager::make(FileTransferType::upload, weak_from_this(), 3);
        download = FileTransferManager::make(FileTransferType::download, weak_from_this(), 3);
    }
    Promise<std::map<int64_t, FileTransferFileConflictHandle>>
    transferFileConflict(const std::vector<FileTransferGrouInfo>&) override {
        return Promise<std::map<int64_t, FileTransferFileConflictHandle>>::fulfilled({});
    }
    Promise<VexoPb_RpcResponse> sendFileTransferRequest(const VexoPb_RpcRequest& request,
                                                        std::optional<SentProtoBufMessageChannel> channel,
                                                        std::function<void(int)> channelResult) override {
        auto live = connection.lock();
        if (!live)
            return Promise<VexoPb_RpcResponse>::rejected(Error("window", -2104));
        return live->controlStreamerModel().sendFileTransferRequest(request, channel, std::move(channelResult));
    }
    void sendFileTransferResponse(const VexoPb_RpcResponse& response) override {
        if (auto live = connection.lock())
            live->controlStreamerModel().sendFileTransferResponse(response);
    }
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
    void transferProgress(int64_t, uint64_t, float, float, double) override {}
    void transferCompleted(int64_t index, const std::string&, const FileTransferResultInfo&) override {
        completed.push_back(index);
    }
    void transferFailed(int64_t, const Error& error, const FileTransferResultInfo&) override {
        failures.emplace_back(error.domain(), error.code());
    }
    void transferPaused(int64_t, const FileTransferResultInfo&, bool) override {}
    void waitingTaskPaused(int64_t, bool) override {}
    void transferFileDeleted(FileTransferType, int64_t, const std::string&) override {}
};

// The view controller double hands the peer's requests to the download direction.
class WindowView final : public FileTransferViewControllerRef {
public:
    std::weak_ptr<WindowModel> model;
    RecordingFileTransferView record;

    void showCenterLoading(const std::string& text) override { record.showCenterLoading(text); }
    void hideCenterLoading() override {}
    void updateLoadingText(const std::string&) override {}
    void showSilentUpgradeLoading(bool) override {}
    void updateSilentUpgradeLoadingText(const std::string&) override {}
    void updateSilentUpgradeLoadingCountDownText(std::optional<int>) override {}
    void updateSilentUpgradeLoadingResult(FileTransferUpgradeResult) override {}
    std::string getSilentUpgradeLoadingResultText() override { return {}; }
    void showDisconnectAlert(const std::string& message) override { record.alerts.push_back(message); }
    bool hasWindow() const override { return false; }
    std::optional<ConnectResolution::Screen> screen() const override { return std::nullopt; }
    void showQuestionSheet(const std::string&, const std::string&, const std::string&, const std::string&,
                           std::function<void(bool)>) override {}
    void showTopTipsToAutoRestartAndUpdate() override {}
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
    void loadRemoteRootPath(std::function<void()> block, std::function<void()>) override { block(); }
    void loadRemoteInitData() override {}
    void handlePeerRequest(const VexoPb_FileTransferFtpRequest& request) override {
        if (auto live = model.lock())
            live->download->queueManager().handlePeerRequest(request);
    }
};

} // namespace

class FileTransferLoopbackTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        setNetworkUp(true);
        ConnectErrorRecord::shared().reset();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
        model->makeManagers();
        view->model = model;
    }
    void TearDown() override {
        if (manager && manager->isConnecting.value()) {
            manager->removeSelfAndTerminal(false);
            (void)testLoop().runUntil([&] { return !manager->isConnecting.value(); }, std::chrono::seconds(10));
        }
        manager.reset();
        if (room)
            room->exitRoom("test over");
        if (device)
            device->leave();
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    // Moves the manual clock a step at a time, giving the loopback a moment after each step.
    static bool waitAdvancing(const std::function<bool()>& predicate, double step = 0.002) {
        for (int i = 0; i < 20000; ++i) {
            testLoop().advance(step);
            if (testLoop().runUntil(predicate, std::chrono::milliseconds(2)))
                return true;
        }
        return false;
    }

    void connect() {
        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(testLoop().runUntil([&] { return device->roomState() == ConnectionControlledRoomCreated; },
                                        std::chrono::seconds(10)));
        room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        ConnectDeviceInput input;
        input.roomManager = room;
        input.deviceId = kDevice;
        manager = FileTransferConnectManager::make(view, input);
        model->connection = manager;
        manager->startConnection(false);
        ASSERT_TRUE(waitAdvancing([&] { return manager->controlStreamerModel().pbRpcManager().isReady(); }, 0.1));
    }

    ScratchFolder scratch;
    std::shared_ptr<WindowModel> model = std::make_shared<WindowModel>();
    std::shared_ptr<WindowView> view = std::make_shared<WindowView>();
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<ControllerConnectRoom> room;
    std::shared_ptr<FileTransferConnectManager> manager;
};

TEST_F(FileTransferLoopbackTest, AFolderGoesUpAndComesBackByteIdentical) {
    connect();
    const fs::path local = scratch.path() / "Photos";
    write(local / "a.jpg", randomBytes(450000, 1));
    write(local / ".hidden", randomBytes(10, 2));
    write(local / "2020" / "b.bin", randomBytes(204800 * 3, 3));
    write(local / "empty.txt", "");
    fs::create_directories(local / "nothing");

    FileTransferGrouInfo up;
    up.transferIndex = 1;
    up.uuidString = "up-1";
    up.url = FileTransferFileUntil::fileURL(local);
    model->upload->addTransferTaskGroup({up});
    ASSERT_TRUE(waitAdvancing([&] { return !model->completed.empty() || !model->failures.empty(); }));
    ASSERT_TRUE(model->failures.empty()) << model->failures[0].first << " " << model->failures[0].second;
    EXPECT_EQ(contents(device->fileSystem().defaultFolder() / "Photos"), contents(local));

    const fs::path downloads = scratch.path() / "Downloads";
    fs::create_directories(downloads);
    model->download->setLocalDocumentsPath(downloads.string());
    FileTransferGrouInfo down;
    down.transferIndex = 2;
    down.uuidString = "down-2";
    down.url = ":/Default\\Photos";
    model->download->addTransferTaskGroup({down});
    ASSERT_TRUE(waitAdvancing([&] { return model->completed.size() == 2 || !model->failures.empty(); }));
    ASSERT_TRUE(model->failures.empty()) << model->failures[0].first << " " << model->failures[0].second;
    EXPECT_EQ(contents(downloads / "Photos"), contents(local));
    for (const auto& entry : fs::recursive_directory_iterator(downloads))
        EXPECT_FALSE(entry.path().string().ends_with(".downloading")) << entry.path();
}

TEST_F(FileTransferLoopbackTest, APausedUploadResumesUnderANewTaskIdFromTheDevicesBytes) {
    connect();
    const fs::path file = scratch.path() / "big.bin";
    const std::string bytes = randomBytes(204800 * 5 + 77, 4);
    write(file, bytes);
    device->fileSystem().setPausePoint(204800 * 2);
    FileTransferGrouInfo up;
    up.transferIndex = 5;
    up.uuidString = "resumable-5";
    up.url = FileTransferFileUntil::fileURL(file);
    model->upload->addTransferTaskGroup({up});
    auto blocksSeen = [&] {
        size_t count = 0;
        for (const auto& request : device->fileSystem().receivedRequests())
            count += request.has_file_block();
        return count;
    };
    ASSERT_TRUE(waitAdvancing([&] { return blocksSeen() >= 2; }));
    model->upload->queueManager().pauseTask(5, false);
    ASSERT_TRUE(waitAdvancing([&] { return model->upload->queueManager().operations().empty(); }));
    device->fileSystem().setPausePoint(std::nullopt);

    // The window hands the task back with its stored file list.
    FileTransferGrouInfo again = up;
    again.transferIndex = 6;
    again.totalBytes = bytes.size();
    FileTransferOperationFileInfo stored;
    stored.url = up.url;
    stored.fileInfo.set_rel_path("big.bin");
    stored.fileInfo.set_size(bytes.size());
    again.fileInfos = std::vector<FileTransferOperationFileInfo>{stored};
    model->upload->addTransferTaskGroup({again});
    ASSERT_TRUE(waitAdvancing([&] { return !model->completed.empty() || model->failures.size() > 1; }));
    EXPECT_EQ(read(device->fileSystem().defaultFolder() / "big.bin"), bytes);
    std::vector<const VexoPb_FileTransferReceiveRequest*> announced;
    const auto received = device->fileSystem().receivedRequests();
    for (const auto& request : received)
        if (request.has_receive_request())
            announced.push_back(&request.receive_request());
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_NE(announced[0]->id().task_id(), announced[1]->id().task_id());
    EXPECT_EQ(announced[1]->file_op_strategy(), vexo_pb::FOS_RESUME);
    EXPECT_FALSE(fs::exists(device->fileSystem().uploadTempFolder("resumable-5")) &&
                 !fs::is_empty(device->fileSystem().uploadTempFolder("resumable-5")));
}

TEST_F(FileTransferLoopbackTest, APausedDownloadKeepsItsTwinAndResumesFromIt) {
    connect();
    const std::string bytes = randomBytes(204800 * 4 + 5, 5);
    write(device->fileSystem().defaultFolder() / "report.pdf", bytes);
    const fs::path downloads = scratch.path() / "Downloads";
    fs::create_directories(downloads);
    model->download->setLocalDocumentsPath(downloads.string());
    device->fileSystem().setPausePoint(204800 * 2);
    FileTransferGrouInfo down;
    down.transferIndex = 8;
    down.uuidString = "down-8";
    down.url = ":/Default\\report.pdf";
    model->download->addTransferTaskGroup({down});
    const fs::path twin = downloads / "report.pdf.downloading";
    ASSERT_TRUE(waitAdvancing([&] { return fs::exists(twin) && fs::file_size(twin) == 204800 * 2; }));
    model->download->queueManager().pauseTask(8, true);
    ASSERT_TRUE(waitAdvancing([&] { return model->download->queueManager().operations().empty(); }));
    ASSERT_TRUE(fs::exists(twin));
    device->fileSystem().setPausePoint(std::nullopt);

    FileTransferGrouInfo again = down;
    again.transferIndex = 9;
    again.resumPoint = fs::file_size(twin);
    again.totalBytes = bytes.size();
    again.transferedBytes = again.resumPoint;
    FileTransferOperationFileInfo stored;
    stored.url = "report.pdf";
    stored.localUrl = FileTransferFileUntil::fileURL(twin);
    stored.fileInfo.set_rel_path("report.pdf");
    stored.fileInfo.set_size(bytes.size());
    stored.fileInfo.set_modified_time(static_cast<uint64_t>(
        FileTransferFileUntil::getFileDetailInfo(device->fileSystem().defaultFolder() / "report.pdf")
            .modificationTime.value_or(0)));
    again.fileInfos = std::vector<FileTransferOperationFileInfo>{stored};
    model->download->addTransferTaskGroup({again});
    ASSERT_TRUE(waitAdvancing([&] { return !model->completed.empty() || model->failures.size() > 1; }));
    ASSERT_FALSE(model->completed.empty());
    EXPECT_EQ(read(downloads / "report.pdf"), bytes);
    EXPECT_FALSE(fs::exists(twin));
}
