// A file-transfer window's model over its own session, against the engine stand-in, DevService and a simulated
// device with a file system, all on loopback. Only the window's views are recorded.

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferCloseSteps.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferLocalWork.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Platform/KeyValueStore.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "Quarn/quarn.h"
#include "Resources/LocalizedTable.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <fstream>
#include <gmock/gmock.h>
#include <random>
#include <sstream>
#include <sys/mount.h>

namespace fs = std::filesystem;
using State = FileTransferStatusModel::Case;

namespace {

// The simulated device, the room, the connection input, the stored remote path and the saved rows
// all go by this one id, so a window opened later finds what an earlier one kept.
constexpr char kDevice[] = "dev-win-01";

// The seed fixes the bytes, so a failing run can be repeated. Giving each file of a test its own
// seed makes swapped or mixed contents show up in a comparison.
std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = char(engine() & 0xff);
    return bytes;
}

// Makes the parent folders first, since opening a stream does not. An existing file is replaced,
// and the temporary stream closes at the end of the statement, so the bytes are on disk when this
// returns.
void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Maps the path of each regular file, relative to the folder, to its bytes, so two trees compare
// with one ==. Folders leave no entry, so an empty folder and an absent one both give an empty
// map. Links to folders are not entered, which the test with links relies on.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> all;
    std::error_code error;
    // The error_code forms keep a folder that does not exist from throwing: the loop then ends
    // before its first pass.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            all[fs::relative(it->path(), folder).string()] = bytes.str();
        }
    return all;
}

// The window's view controller: it hands the engine's steps to the model and writes the rest down.
class LoopbackWindow final : public FileTransferWindowSeam {
public:
    // Weak, so the recording view does not keep a model alive after the fixture lets go of it.
    // Calls that come later find nothing to lock and do nothing.
    std::weak_ptr<FileTransferViewModel> model;
    std::weak_ptr<FileTransferConnectManager> connection;
    ConnectDeviceInput input;
    // The rows the next tap on a send button will find selected. A test fills this just before the
    // tap, because takeSelectedRows empties it.
    std::map<FileTransferListType, std::vector<std::size_t>> selection;
    std::vector<std::string> questions;
    std::vector<std::string> toasts;
    std::vector<std::string> conflictTitles;
    // 0 override, 1 keep both, 2 skip.
    int conflictButton = 1;
    // Counts how often the overlay was taken away, not how often it was shown. A value above zero
    // is how open() knows that the first remote listing is over.
    int remoteLoadings = 0;
    int localReloads = 0;
    int remoteReloads = 0;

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
    // Keeps the title and never runs the callback, so a question stays unanswered. Tests look at
    // the number of titles to tell whether anything was asked.
    void showQuestionSheet(const std::string& title, const std::string&, const std::string&, const std::string&,
                           std::function<void(bool)>) override {
        questions.push_back(title);
    }
    void showTopTipsToAutoRestartAndUpdate() override {}
    bool focusControlWindow(const std::string&) override { return false; }
    void closeWindow() override {}
    void showRemoteLoading() override {}
    void hideRemoteLoading() override { ++remoteLoadings; }
    void setRemoteSendButtonEnabled(bool) override {}
    void keepLocalPathWhenCloseWindow() override {
        call([](auto& m) { m.keepLocalPathWhenCloseWindow(); });
    }
    void keepRemotePathWhenCloseWindow() override {
        call([](auto& m) { m.keepRemotePathWhenCloseWindow(); });
    }
    void saveStatusData() override {
        call([](auto& m) { m.saveStatusData(); });
    }
    void saveHeightRatio() override {
        call([](auto& m) { m.keepStatusListRatioWhenCloseWindow(); });
    }
    // Nothing is forwarded here; the closing tests drive FileTransferCloseSteps, which is handed
    // the model itself.
    void stopAllTaskWhenClose() override {}
    void cancelAllTaskWhenClose() override {}
    void restoreTransferTasks() override {
        call([](auto& m) { m.restoreTransferTasks(); });
    }
    void addStatusItems(bool onlyAutoPaused) override {
        call([onlyAutoPaused](auto& m) { m.startAllItem(onlyAutoPaused); });
    }
    // The callbacks are moved on to the model. If the model is already gone, neither of them runs.
    void loadRemoteRootPath(std::function<void()> block, std::function<void()> errorHandler) override {
        if (auto live = model.lock())
            live->loadRemoteRootPath(std::move(block), std::move(errorHandler));
    }
    void loadRemoteInitData() override {
        call([](auto& m) { m.loadRemoteInitData(); });
    }
    // Capturing the request by reference is fine because call() runs its body before it returns.
    void handlePeerRequest(const VexoPb_FileTransferFtpRequest& request) override {
        call([&](auto& m) { m.remoteManager().queueManager().handlePeerRequest(request); });
    }

    std::shared_ptr<FileTransferConnectManager> connectManager() const override { return connection.lock(); }
    std::optional<ConnectDeviceInput> connectDeviceInput() const override { return input; }
    // Confirms at once, inside the call, so a model action that asks first goes straight on
    // without a test having to answer.
    void showDeleteAlert(bool, const std::vector<std::size_t>&, std::function<void()> completion) override {
        completion();
    }
    void showStopTransferAlert(std::function<void()> completion) override { completion(); }
    void showClearAllAlert(std::function<void()> completion) override { completion(); }
    void showDeleteFailAlert() override {}
    void showOpenFailAlert() override {}
    // Answers with conflictButton before returning, so a test that wants something other than keep
    // both must set the button before the conflict can come up.
    void showFileConflictAlert(const std::string& title, const std::string&, bool, const std::vector<std::string>&,
                               std::function<void(int, bool)> completion) override {
        conflictTitles.push_back(title);
        completion(conflictButton, true);
    }
    void showToast(const std::string& text) override { toasts.push_back(text); }
    void reloadTable(FileTransferListType pane) override {
        ++(pane == FileTransferListType::local ? localReloads : remoteReloads);
    }
    // Hands the selection over once and leaves it empty, so a second tap without a new selection
    // sends nothing again. For a pane that was never given a selection, the lookup makes an empty
    // entry and returns that.
    std::vector<std::size_t> takeSelectedRows(FileTransferListType pane) override {
        return std::exchange(selection[pane], {});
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

private:
    // The locked pointer is held until the body has returned, so the model cannot be destroyed
    // halfway through a forwarded step.
    void call(const std::function<void(FileTransferViewModel&)>& body) {
        if (auto live = model.lock())
            body(*live);
    }
};

// One window: its view, model, connection and room.
struct Window {
    // Only the view exists from the start. openWithoutListing fills in the rest in order: the
    // model is made from the view, and the connection from the view and an input that already
    // carries the room.
    std::shared_ptr<LoopbackWindow> view = std::make_shared<LoopbackWindow>();
    std::shared_ptr<FileTransferViewModel> model;
    std::shared_ptr<ControllerConnectRoom> room;
    std::shared_ptr<FileTransferConnectManager> connection;
};

} // namespace

// A test calls startDevice first and then opens windows on it, because opening waits for a
// connection the device has to answer. The loop runs only while a helper waits, so an effect that
// arrives through the loop needs waitAdvancing, settle or localChecked before it is checked.
class FileTransferWindowLoopbackTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        setNetworkUp(true);
        // The record is shared by the whole process, so errors noted by an earlier test are
        // dropped here.
        ConnectErrorRecord::shared().reset();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
        // The same id gives the same fake store for the length of a test, which is how a second
        // window can read what the first one saved. The lambda holds this, so TearDown has to take
        // it out before the fixture goes.
        KeyValueStore::setOpener([this](const std::string& id) {
            auto& kept = stores[id];
            if (!kept)
                kept = std::make_shared<FakeKeyValueStore>();
            return kept;
        });
        // Counts the posts that ask the home screen to refresh. The token keeps the observer
        // registered, and its callback writes to this fixture.
        homeRefresh = std::make_unique<NotificationToken>(NotificationCenter::defaultCenter().observe(
            NotificationName::refreshHomeData, nullptr, nullptr, [this](const Notification&) { ++homeRefreshes; }));
    }
    void TearDown() override {
        // The observer goes first, so whatever closing the windows posts no longer reaches the
        // counter.
        homeRefresh.reset();
        for (auto& window : windows) {
            // A window still connected is disconnected while its model and connection exist, and
            // the loop is run for up to 10 s because the state changes later. A timeout here does
            // not fail the test, since the result is dropped. A window the test closed itself
            // skips this.
            if (window.connection && window.connection->isConnecting.value()) {
                window.connection->removeSelfAndTerminal(false);
                (void)testLoop().runUntil([&] { return !window.connection->isConnecting.value(); },
                                          std::chrono::seconds(10));
            }
            window.model.reset();
            window.connection.reset();
            // The room is left after the connection that used it has been released, and the device
            // leaves only after all the windows are done.
            if (window.room)
                window.room->exitRoom("test over");
        }
        windows.clear();
        if (device)
            device->leave();
        // The opener captured this fixture and would dangle in the next test.
        KeyValueStore::setOpener(nullptr);
        // This storage is shared by the process, and a window starts in the folder stored for its
        // device. A path left here would decide where the next test's window opens.
        KeyValueStorageManager::shared().fileTransRemotePath.set({});
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    // Moves the manual clock a step at a time, giving the loopback a moment after each step.
    static bool waitAdvancing(const std::function<bool()>& predicate, double step = 0.002) {
        // At most 20000 rounds, each giving the loop up to 2 ms, so a predicate that never holds
        // fails after about 40 s. The manual clock moves by 40 in that time with the default step
        // of 0.002, and by 2000 with the 0.1 that openWithoutListing passes. The predicate runs
        // many times, so it may also record what it sees, as long as it bears being repeated.
        for (int i = 0; i < 20000; ++i) {
            testLoop().advance(step);
            if (testLoop().runUntil(predicate, std::chrono::milliseconds(2)))
                return true;
        }
        return false;
    }

    // Gives the loopback time to deliver whatever is on its way, moving the clock as waitAdvancing does.
    static void settle(int steps) {
        // The predicate is never true, so each step uses its full 2 ms: settle(200) gives the
        // loopback about 0.4 s. It serves to show that something does not happen, where there is
        // no condition to wait for.
        for (int i = 0; i < steps; ++i) {
            testLoop().advance(0.002);
            (void)testLoop().runUntil([] { return false; }, std::chrono::milliseconds(2));
        }
    }

    // A test lowers a feature level by passing changed levels; otherwise the device keeps the
    // defaults of SimDeviceOptions.
    void startDevice(FeatureLevels levels = SimDeviceOptions{}.featureLevels) {
        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
        options.featureLevels = levels;
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        // Returns only once the device's room exists, so a window opened next has something to
        // connect to.
        ASSERT_TRUE(testLoop().runUntil([&] { return device->roomState() == ConnectionControlledRoomCreated; },
                                        std::chrono::seconds(10)));
    }

    // Opens a window on the device and waits for its first listing of the remote pane.
    Window& open() {
        Window& window = openWithoutListing();
        // EXPECT and not ASSERT, because a fatal assertion can stand only in a function returning
        // void and this one returns the window.
        EXPECT_TRUE(waitAdvancing([&] { return window.view->remoteLoadings > 0; }));
        return window;
    }
    // Opens a window on the device and waits for its connection only.
    Window& openWithoutListing() {
        Window& window = windows.emplace_back();
        window.model = FileTransferViewModel::make(window.view);
        // The model gets the fixture's own store, so a test can read the saved rows through the
        // same object. It is a plain pointer to a member, which is why TearDown releases the
        // models before the fixture is destroyed.
        window.model->store = &store;
        window.model->places = nullptr;
        // Linked before the connection starts. Until then the view's forwards find no model and
        // are lost.
        window.view->model = window.model;
        window.room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        window.view->input.roomManager = window.room;
        window.view->input.deviceId = kDevice;
        window.view->input.deviceInfo = std::make_shared<DeviceModel>();
        window.view->input.deviceInfo->deviceID = kDevice;
        window.connection = FileTransferConnectManager::make(window.view, window.view->input);
        window.view->connection = window.connection;
        // Comes last, when the view can reach both the model and the connection, since the
        // connection works through that view.
        window.connection->startConnection(false);
        EXPECT_TRUE(
            waitAdvancing([&] { return window.connection->controlStreamerModel().pbRpcManager().isReady(); }, 0.1));
        return window;
    }

    // How many requests of this member the device has had.
    std::size_t received(SimFileSystem::Request::WhichCase which) const {
        // Counts over everything the device has received since it was made, including requests
        // whose answers are being held. It is a running total and not a number of open requests.
        std::size_t count = 0;
        for (const auto& request : device->fileSystem().receivedRequests())
            count += request.which_case() == which;
        return count;
    }

    static std::vector<std::size_t> rowsNamed(const std::vector<FileTransferModel>& rows,
                                              const std::vector<std::string>& names) {
        // Keeps the order of the names and leaves out those without a row, so callers check the
        // number of tasks afterwards to notice a file that was not listed.
        std::vector<std::size_t> found;
        for (const auto& name : names)
            if (auto at = rowNamed(rows, name))
                found.push_back(*at);
        return found;
    }

    static std::optional<std::size_t> rowNamed(const std::vector<FileTransferModel>& rows, const std::string& name) {
        // Gives the first match. Tests dereference the result directly when making a selection, so
        // the pane has to have listed the name before.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return i;
        return std::nullopt;
    }

    // A send's checks of its local items answered: they run off the main thread.
    static void localChecked() {
        // The count reaching zero means the checks are done, and the drain then runs what is still
        // queued on the loop. After this a test may look at the new rows without waiting.
        ASSERT_TRUE(testLoop().runUntil([] { return FileTransferLocalWork::outstandingWork() == 0; }));
        testLoop().drain();
    }

    // Lists a local folder and waits for its rows.
    static void listLocal(FileTransferViewModel& model, const fs::path& folder) {
        model.loadLocalFileListInDirectory(folder.string(), false);
        // The path alone would not do: listing the same folder a second time, as the test with
        // links does, starts with the path already right, and only the loading flag tells that the
        // rows are new.
        ASSERT_TRUE(
            waitAdvancing([&] { return model.currentLocalPath() == folder.string() && !model.isLocalLoading(); }));
    }

    // Lists a remote folder and waits for its rows.
    static void showRemote(Window& window, const std::string& path) {
        window.model->getRemoteTable(path);
        // The current path can name a folder whose listing has not been answered yet, as the test
        // of the overtaken listing shows, so the last history entry is waited for as well.
        ASSERT_TRUE(waitAdvancing([&] {
            return window.model->currentRemotePath() == path && !window.model->historyRemoteStack.empty() &&
                   window.model->historyRemoteStack.back() == path;
        }));
    }

    ScratchFolder scratch;
    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores;
    // The first function goes through KeyValueStore::open and so reaches the fakes set up in
    // SetUp. The second supplies a fixed user id, so two windows of one test share the same
    // records.
    FileTransferStoreManager store{[](const std::string& id) { return KeyValueStore::open(id); },
                                   [] { return std::optional<std::string>("user-1"); }};
    std::shared_ptr<SimDevice> device;
    // A deque, because adding a window at the end leaves references to the earlier ones valid. The
    // resume test still uses its first window after opening the second.
    std::deque<Window> windows;
    std::unique_ptr<NotificationToken> homeRefresh;
    int homeRefreshes = 0;
};

// Sends a folder of three files up and fetches it back into another local folder, so the last
// comparison covers both directions. Each direction must show one row for the whole folder, not
// one per file.
TEST_F(FileTransferWindowLoopbackTest, AFolderGoesUpAsOneTaskAndComesBackIntoTheLocalPane) {
    startDevice();
    Window& window = open();
    auto& model = *window.model;
    const fs::path local = scratch.path() / "local";
    // The sizes fall on different sides of 204800: 409611 is twice that and 11 over, 300000 is
    // once and 95200 over, and 5000 is less than one.
    write(local / "Trip" / "a.jpg", randomBytes(204800 * 2 + 11, 1));
    write(local / "Trip" / "b.jpg", randomBytes(300000, 2));
    write(local / "Trip" / "notes" / "c.txt", randomBytes(5000, 3));
    listLocal(model, local);
    showRemote(window, "C:\\Default");

    window.view->selection[FileTransferListType::local] = {*rowNamed(model.localFileDataSource, "Trip")};
    model.tapLocalSentButton();
    localChecked();
    ASSERT_EQ(model.statusFileDataSource.size(), 1u);
    std::vector<State> seen{model.statusFileDataSource[0].status.state};
    // Runs on each round of the wait and adds a state only when it differs from the last one seen.
    // It also stops on failed, so a broken transfer ends the wait at once and shows up in the list
    // instead of as a timeout.
    const auto follow = [&] {
        const auto state = model.statusFileDataSource.at(0).status.state;
        if (seen.back() != state)
            seen.push_back(state);
        return state == State::sendSuccess || state == State::failed;
    };
    ASSERT_TRUE(waitAdvancing(follow));
    // An exact list: a step back to waiting or a second pass through progress would fail here even
    // if the upload ended well.
    EXPECT_THAT(seen, testing::ElementsAre(State::wait, State::progress, State::sendSuccess));
    EXPECT_EQ(model.statusFileDataSource.size(), 1u);
    EXPECT_EQ(contents(device->fileSystem().defaultFolder() / "Trip"), contents(local / "Trip"));
    // The finished upload lists the remote folder again.
    ASSERT_TRUE(waitAdvancing([&] { return rowNamed(model.remoteFileDataSource, "Trip").has_value(); }));

    const fs::path downloads = scratch.path() / "Downloads";
    fs::create_directories(downloads);
    // The download goes into the folder the local pane shows, so the pane is moved before the tap.
    listLocal(model, downloads);
    window.view->selection[FileTransferListType::remote] = {*rowNamed(model.remoteFileDataSource, "Trip")};
    model.tapRemoteSentButton();
    // No wait is needed here, unlike for an upload: the row for a download is there when the tap
    // returns. New rows come first, so row 0 is now the download and the finished upload is row 1.
    ASSERT_EQ(model.statusFileDataSource.size(), 2u);
    ASSERT_TRUE(waitAdvancing([&] {
        const auto state = model.statusFileDataSource.at(0).status.state;
        return state == State::acceptSuccess || state == State::failed;
    }));
    EXPECT_EQ(model.statusFileDataSource[0].status.state, State::acceptSuccess);
    EXPECT_EQ(contents(downloads / "Trip"), contents(local / "Trip"));
    EXPECT_TRUE(waitAdvancing([&] { return rowNamed(model.localFileDataSource, "Trip").has_value(); }))
        << "the local pane lists the download";
    // The suffix marks a file still being received; none may be left once the folder has arrived.
    for (const auto& entry : fs::recursive_directory_iterator(downloads))
        EXPECT_FALSE(entry.path().string().ends_with(".downloading")) << entry.path();
}

// Closes a window in the middle of an upload and opens another on the same store. The cut-off task
// has to go on without a tap, while a task the user paused has to stay as it is.
TEST_F(FileTransferWindowLoopbackTest, AnUploadCutOffByTheCloseResumesInTheNextWindowUnderANewId) {
    startDevice();
    Window& first = open();
    const fs::path local = scratch.path() / "local";
    const std::string bytes = randomBytes(204800 * 5 + 77, 4);
    write(local / "big.bin", bytes);
    listLocal(*first.model, local);
    showRemote(first, "C:\\Default");
    // Stops the transfer after 409600 of the 1024077 bytes, so the task is certain to be under way
    // when the window closes.
    device->fileSystem().setPausePoint(204800 * 2);
    first.view->selection[FileTransferListType::local] = {*rowNamed(first.model->localFileDataSource, "big.bin")};
    first.model->tapLocalSentButton();
    localChecked();
    // Waits for the row's fileInfos as well as its state, so the row that gets saved already has
    // them.
    ASSERT_TRUE(waitAdvancing([&] {
        const auto& row = first.model->statusFileDataSource.at(0);
        return row.status.state == State::progress && row.fileInfos;
    }));
    const int64_t firstId = first.model->statusFileDataSource[0].index;
    // A second row copied from the running one, given its own id and name and set to paused. It
    // must come back with id 77 and still paused, which tells the two kinds of row apart after the
    // reopening.
    auto userPaused = first.model->statusFileDataSource[0];
    userPaused.index = 77;
    userPaused.name = "user.bin";
    userPaused.status = FileTransferStatusModel::paused(false, 0.5f);
    first.model->statusFileDataSource.push_back(userPaused);

    // Empty until the window is removed, then holds whether the connection was still up at that
    // moment. One value thus shows both that the removal came and that the disconnect came before
    // it.
    std::optional<bool> connectingAtRemoval;
    FileTransferWindowRegistry registry;
    registry.removeWindow = [&] { connectingAtRemoval = first.connection->isConnecting.value(); };
    auto steps = FileTransferCloseSteps::make(first.model, first.connection, registry);
    steps->handleWindowWillClose();
    ASSERT_TRUE(waitAdvancing([&] { return connectingAtRemoval.has_value(); }));
    EXPECT_EQ(connectingAtRemoval, false);
    EXPECT_EQ(homeRefreshes, 1);
    // Read from the store, not from the model, so this shows what the next window will have to
    // work with. The cut-off task is kept as in progress, and not as paused or failed.
    const auto records = store.getModels<FileTransferStatusListModel>(std::nullopt, kDevice);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].status.state, State::progress);
    // The pause point is lifted only after the first window's queue is empty. Otherwise its own
    // upload could go on, and a complete file would not prove that the second window resumed it.
    ASSERT_TRUE(waitAdvancing([&] { return first.model->localManager().queueManager().operations().empty(); }));
    device->fileSystem().setPausePoint(std::nullopt);

    Window& second = open();
    ASSERT_EQ(second.model->statusFileDataSource.size(), 2u);
    EXPECT_NE(second.model->statusFileDataSource[0].index, firstId);
    EXPECT_EQ(second.model->statusFileDataSource[1].status.state, State::paused);
    EXPECT_EQ(second.model->statusFileDataSource[1].index, 77);
    // Nothing was tapped in the second window; the upload has to finish on its own. Row 0 is the
    // resumed task because the saved order is kept.
    ASSERT_TRUE(waitAdvancing([&] {
        const auto state = second.model->statusFileDataSource.at(0).status.state;
        return state == State::sendSuccess || state == State::failed;
    }));
    EXPECT_EQ(second.model->statusFileDataSource[0].status.state, State::sendSuccess);
    // Comparing the whole file catches a resume from a wrong offset, which would leave a gap or
    // repeated bytes even if the row reports success.
    std::ifstream in(device->fileSystem().defaultFolder() / "big.bin", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    EXPECT_EQ(second.model->statusFileDataSource[1].status.state, State::paused);
}

TEST_F(FileTransferWindowLoopbackTest, ClosingOnAPeerThatCannotResumeCancelsTheTaskAndKeepsItsRowAsItWas) {
    auto levels = SimDeviceOptions{}.featureLevels;
    // At level 0 the peer cannot take up a transfer again, so closing has to cancel the task where
    // the test above lets it go on later.
    levels.fileTransferFtp2 = 0;
    startDevice(levels);
    Window& window = open();
    const fs::path local = scratch.path() / "local";
    write(local / "big.bin", randomBytes(204800 * 4, 5));
    listLocal(*window.model, local);
    showRemote(window, "C:\\Default");
    // One block of four is let through, so the upload is under way and cannot finish before the
    // close.
    device->fileSystem().setPausePoint(204800);
    window.view->selection[FileTransferListType::local] = {*rowNamed(window.model->localFileDataSource, "big.bin")};
    window.model->tapLocalSentButton();
    localChecked();
    ASSERT_TRUE(
        waitAdvancing([&] { return window.model->statusFileDataSource.at(0).status.state == State::progress; }));
    // Taken before the close, so that only questions asked by the closing itself would raise the
    // number.
    const size_t questions = window.view->questions.size();

    bool removed = false;
    FileTransferWindowRegistry registry;
    registry.removeWindow = [&] { removed = true; };
    auto steps = FileTransferCloseSteps::make(window.model, window.connection, registry);
    steps->handleWindowWillClose();
    ASSERT_TRUE(waitAdvancing([&] { return removed; }));
    // An empty queue shows the task was really cancelled. The record checked below must still say
    // in progress, so the cancellation may not write its own result over the row.
    ASSERT_TRUE(waitAdvancing([&] { return window.model->localManager().queueManager().operations().empty(); }));
    EXPECT_EQ(window.view->questions.size(), questions);
    const auto records = store.getModels<FileTransferStatusListModel>(std::nullopt, kDevice);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].status.state, State::progress);
}

// Four files in each direction against a limit of three leaves exactly one waiting on each side.
// Running both directions together shows that the limit is counted separately for uploads and
// downloads.
TEST_F(FileTransferWindowLoopbackTest, EachDirectionOfTheWindowRunsThreeTasksAtOnce) {
    using Which = SimFileSystem::Request::WhichCase;
    startDevice();
    Window& window = open();
    auto& model = *window.model;
    const fs::path local = scratch.path() / "local";
    const std::vector<std::string> ups{"u0.bin", "u1.bin", "u2.bin", "u3.bin"};
    const std::vector<std::string> downs{"d0.bin", "d1.bin", "d2.bin", "d3.bin"};
    // Seeds 10 to 13 and 20 to 23 give eight different files of the same size, so a file stored
    // under another's name is caught by the comparison at the end.
    for (unsigned i = 0; i < 4; ++i) {
        write(local / ups[i], randomBytes(300000, 10 + i));
        write(device->fileSystem().defaultFolder() / downs[i], randomBytes(300000, 20 + i));
    }
    listLocal(model, local);
    showRemote(window, "C:\\Default");
    // Each run stops at its first exchange with the device until the count has been taken.
    device->fileSystem().holdAnswers([](const SimFileSystem::Request& request) {
        return request.which_case() == Which::kFileAsk || request.which_case() == Which::kSendRequest;
    });

    window.view->selection[FileTransferListType::remote] = rowsNamed(model.remoteFileDataSource, downs);
    model.tapRemoteSentButton();
    window.view->selection[FileTransferListType::local] = rowsNamed(model.localFileDataSource, ups);
    model.tapLocalSentButton();
    localChecked();
    ASSERT_EQ(model.statusFileDataSource.size(), 8u);
    // Waits for at least three of each, then settles for about 0.4 s. Without the pause, the exact
    // checks below could pass before a fourth request had time to arrive.
    ASSERT_TRUE(waitAdvancing([&] { return received(Which::kFileAsk) >= 3 && received(Which::kSendRequest) >= 3; }));
    settle(200);
    EXPECT_EQ(received(Which::kFileAsk), 3u) << "uploads asking at once";
    EXPECT_EQ(received(Which::kSendRequest), 3u) << "downloads asking at once";
    EXPECT_EQ(model.localManager().queueManager().operations().size(), 3u);
    EXPECT_EQ(model.remoteManager().queueManager().operations().size(), 3u);
    EXPECT_EQ(model.localManager().queueManager().waitingTaskIds().size(), 1u);
    EXPECT_EQ(model.remoteManager().queueManager().waitingTaskIds().size(), 1u);

    // The six held answers go out, and the two waiting tasks can start as places come free. All
    // eight rows have to end, so this also shows that the queues move on.
    device->fileSystem().releaseHeld();
    ASSERT_TRUE(waitAdvancing([&] {
        // Failed counts as ended too, so one bad transfer does not use up the whole wait; the loop
        // below then names the row.
        return std::all_of(model.statusFileDataSource.begin(), model.statusFileDataSource.end(), [](const auto& row) {
            return row.status.state == State::sendSuccess || row.status.state == State::acceptSuccess ||
                   row.status.state == State::failed;
        });
    }));
    for (const auto& row : model.statusFileDataSource)
        EXPECT_NE(row.status.state, State::failed) << row.name.value_or("");
    const auto here = contents(local);
    const auto there = contents(device->fileSystem().defaultFolder());
    // Downloads landed in the folder the uploads came from, so each side holds all eight files.
    // at() throws on a missing name, which also fails the test.
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(here.at(downs[i]), there.at(downs[i]));
        EXPECT_EQ(there.at(ups[i]), here.at(ups[i]));
    }
}

// Holds the device's answer on whether the file exists, moves the remote pane elsewhere, and then
// lets the answer through. The task must keep the folder that was shown at the tap.
TEST_F(FileTransferWindowLoopbackTest, AnUploadGoesIntoTheFolderItWasMadeInWhenTheUserMovesOnBeforeTheAnswer) {
    using Which = SimFileSystem::Request::WhichCase;
    startDevice();
    const fs::path first = device->fileSystem().defaultFolder() / "First";
    fs::create_directories(device->fileSystem().defaultFolder() / "Second");
    // A file of the same name already in First makes the check end in a conflict, so the task also
    // has to get through the user's choice before it sends.
    write(first / "x.txt", "old");
    Window& window = open();
    auto& model = *window.model;
    const fs::path local = scratch.path() / "local";
    const std::string bytes = randomBytes(5000, 7);
    write(local / "x.txt", bytes);
    listLocal(model, local);
    showRemote(window, "C:\\Default\\First");
    std::atomic<bool> heldOne = false;
    // exchange returns the former value: the first kFileExist sees false and is held, a later one
    // sees true and passes. Other requests never reach the exchange, so listing Second still
    // works. The flag also tells the test that the held request has arrived.
    device->fileSystem().holdAnswers([&heldOne](const SimFileSystem::Request& request) {
        return request.which_case() == Which::kFileExist && !heldOne.exchange(true);
    });

    window.view->selection[FileTransferListType::local] = {*rowNamed(model.localFileDataSource, "x.txt")};
    model.tapLocalSentButton();
    localChecked();
    ASSERT_TRUE(waitAdvancing([&] { return heldOne.load(); }));
    showRemote(window, "C:\\Default\\Second");
    // Set before the release because the conflict is answered the moment it is shown. With the
    // default of keep both, First would end up with two files and the comparison below would fail.
    window.view->conflictButton = 0;
    device->fileSystem().releaseHeld();
    ASSERT_TRUE(waitAdvancing([&] {
        const auto state = model.statusFileDataSource.at(0).status.state;
        return state == State::sendSuccess || state == State::failed;
    }));
    EXPECT_EQ(model.statusFileDataSource[0].status.state, State::sendSuccess);
    ASSERT_EQ(window.view->conflictTitles.size(), 1u);
    EXPECT_THAT(window.view->conflictTitles[0], testing::HasSubstr("x.txt"));
    EXPECT_EQ(contents(first), (std::map<std::string, std::string>{{"x.txt", bytes}}));
    EXPECT_TRUE(contents(device->fileSystem().defaultFolder() / "Second").empty());
    EXPECT_EQ(model.statusFileDataSource[0].acceptPath, "C:\\Default\\First");
    // Looks at the requests themselves: a check or a send that named Second would be noticed even
    // if the file had ended up in the right place.
    for (const auto& request : device->fileSystem().receivedRequests()) {
        if (request.has_file_exist()) {
            EXPECT_EQ(request.file_exist().path(), "C:\\Default\\First");
        }
        if (request.has_receive_request()) {
            EXPECT_EQ(request.receive_request().path(), "C:\\Default\\First");
        }
    }
}

TEST_F(FileTransferWindowLoopbackTest, AFirstListingOvertakenByAnUploadsRefreshStillTakesTheOverlayAway) {
    using Which = SimFileSystem::Request::WhichCase;
    startDevice();
    // Has to be stored before the window opens, because the window takes its first folder from
    // here. The upload then goes into the very folder whose first listing is being held.
    KeyValueStorageManager::shared().fileTransRemotePath.set({{kDevice, "C:\\Default"}});
    std::atomic<bool> heldOne = false;
    // Holds only the first read of this folder. The read made after the upload passes, so the
    // newer listing overtakes the older one.
    device->fileSystem().holdAnswers([&heldOne](const SimFileSystem::Request& request) {
        return request.which_case() == Which::kReadDir && request.read_dir().path() == "C:\\Default" &&
               !heldOne.exchange(true);
    });
    // open() would wait for the first listing, which is the one being held, and would fail.
    Window& window = openWithoutListing();
    auto& model = *window.model;
    ASSERT_TRUE(waitAdvancing([&] { return heldOne.load(); }));
    EXPECT_EQ(model.currentRemotePath(), "C:\\Default");

    const fs::path local = scratch.path() / "local";
    write(local / "up.bin", randomBytes(3000, 8));
    listLocal(model, local);
    window.view->selection[FileTransferListType::local] = {*rowNamed(model.localFileDataSource, "up.bin")};
    model.tapLocalSentButton();
    localChecked();
    // The finished upload lists the folder again, and that listing answers first.
    ASSERT_TRUE(waitAdvancing([&] { return rowNamed(model.remoteFileDataSource, "up.bin").has_value(); }));
    EXPECT_EQ(model.statusFileDataSource.at(0).status.state, State::sendSuccess);
    EXPECT_EQ(window.view->remoteLoadings, 1) << "the overlay is taken away with the newer listing";

    // Counted before the late answer is let go, so any redraw it caused would show as a difference
    // after settling.
    const auto reloads = window.view->remoteReloads;
    device->fileSystem().releaseHeld();
    settle(100);
    EXPECT_EQ(window.view->remoteLoadings, 1);
    EXPECT_EQ(window.view->remoteReloads, reloads) << "the older answer does not land";
    EXPECT_TRUE(rowNamed(model.remoteFileDataSource, "up.bin").has_value());
    EXPECT_EQ(model.currentRemotePath(), "C:\\Default");
}

// A download paused at 600 KiB into a 2 MiB disk, started on a disk too full for its rest, then retried with room
// for the rest but not for the whole file: the retry goes on from the kept bytes, under the file's own name.
TEST_F(FileTransferWindowLoopbackTest, ADownloadRefusedForSpaceResumesFromItsKeptBytesWhenRetriedWithRoomForTheRest) {
    const fs::path downloads = scratch.path() / "Downloads";
    fs::create_directories(downloads);
    // Mounting needs rights a test run may not have, so the test is skipped without them. A small
    // disk of its own lets the test fill it up without touching the real one.
    if (::mount("tmpfs", downloads.c_str(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // Declared after the mount succeeded, so a skipped test unmounts nothing. The destructor also
    // runs when an assertion returns early, and MNT_DETACH takes the mount away even while a file
    // on it is still open.
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{downloads};
    startDevice();
    constexpr uint64_t kBlock = 204800;
    // 1638400 bytes, which fits on the empty disk of 2097152 but not beside the 614400 kept from
    // the first attempt.
    const std::string bytes = randomBytes(8 * kBlock, 31);
    write(device->fileSystem().defaultFolder() / "big.bin", bytes);
    Window& window = open();
    auto& model = *window.model;
    listLocal(model, downloads);
    showRemote(window, "C:\\Default");

    device->fileSystem().setPausePoint(3 * kBlock);
    window.view->selection[FileTransferListType::remote] = {*rowNamed(model.remoteFileDataSource, "big.bin")};
    model.tapRemoteSentButton();
    ASSERT_EQ(model.statusFileDataSource.size(), 1u);
    const fs::path twin = downloads / "big.bin.downloading";
    // While the file does not exist, file_size reports an error and returns the largest value, so
    // the wait simply goes on. The exact size makes sure three blocks are on disk before the task
    // is stopped.
    ASSERT_TRUE(waitAdvancing([&] {
        std::error_code error;
        return fs::file_size(twin, error) == 3 * kBlock;
    }));
    model.handleItemAction(model.statusFileDataSource[0].index, FileTransferAction::stop);
    ASSERT_TRUE(waitAdvancing([&] { return model.statusFileDataSource[0].status.state == State::paused; }));
    // Lifted before the restart, so that only the lack of space can stop the task there.
    device->fileSystem().setPausePoint(std::nullopt);

    // The whole file no longer fits beside what was received; only its rest does, until this takes the room.
    write(downloads / "filler", std::string(3 * kBlock, 'f'));
    model.handleItemAction(model.statusFileDataSource[0].index, FileTransferAction::start);
    ASSERT_TRUE(waitAdvancing([&] { return model.statusFileDataSource[0].status.state == State::failed; }));
    EXPECT_EQ(model.statusFileDataSource[0].status.reason, "Not enough disk space");
    ASSERT_EQ(fs::file_size(twin), 3 * kBlock) << "what was received is kept";

    // Removing the filler leaves about 1482752 bytes free: enough for the remaining 1024000, too
    // little for all 1638400.
    fs::remove(downloads / "filler");
    // Checks the set-up itself. If the whole file fitted, a retry from the first byte would
    // succeed too and the test would prove nothing.
    ASSERT_LT(FileTransferFileUntil::freeSpace(downloads).value_or(0), bytes.size());
    model.handleItemAction(model.statusFileDataSource[0].index, FileTransferAction::retry);
    ASSERT_TRUE(waitAdvancing([&] {
        const auto state = model.statusFileDataSource[0].status.state;
        return state == State::acceptSuccess || state == State::failed;
    }));
    EXPECT_EQ(model.statusFileDataSource[0].status.state, State::acceptSuccess);
    // The folder holds big.bin and nothing else, so the partial file is gone and no copy under
    // another name was made.
    EXPECT_EQ(contents(downloads), (std::map<std::string, std::string>{{"big.bin", bytes}}));
}

// The device no longer has the file by the time the task goes on: the row says so, at the resume and at the retry.
TEST_F(FileTransferWindowLoopbackTest, ADownloadWhoseFileLeftTheDeviceSaysSoWhenResumedAndWhenRetried) {
    const fs::path downloads = scratch.path() / "Downloads";
    fs::create_directories(downloads);
    startDevice();
    constexpr uint64_t kBlock = 204800;
    write(device->fileSystem().defaultFolder() / "gone.bin", randomBytes(4 * kBlock, 32));
    Window& window = open();
    auto& model = *window.model;
    listLocal(model, downloads);
    showRemote(window, "C:\\Default");

    // One block of four arrives before the stop, so the task has something to resume. The file is
    // removed from the device only once the row is paused.
    device->fileSystem().setPausePoint(kBlock);
    window.view->selection[FileTransferListType::remote] = {*rowNamed(model.remoteFileDataSource, "gone.bin")};
    model.tapRemoteSentButton();
    ASSERT_EQ(model.statusFileDataSource.size(), 1u);
    ASSERT_TRUE(waitAdvancing([&] { return model.statusFileDataSource[0].status.state == State::progress; }));
    model.handleItemAction(model.statusFileDataSource[0].index, FileTransferAction::stop);
    ASSERT_TRUE(waitAdvancing([&] { return model.statusFileDataSource[0].status.state == State::paused; }));
    device->fileSystem().setPausePoint(std::nullopt);
    fs::remove(device->fileSystem().defaultFolder() / "gone.bin");

    // The text is looked up by its key and then checked, so a changed table entry fails here and
    // not as a long wait below.
    const std::string gone = LocalizedTable::text("FileTrans.transFail.notOnDevice");
    ASSERT_EQ(gone, "The file is no longer on the device");
    // The start acts on the paused row; the retry acts on the row which that start left failed.
    for (const auto action : {FileTransferAction::start, FileTransferAction::retry}) {
        model.handleItemAction(model.statusFileDataSource[0].index, action);
        // Waits for the state and the reason together. A failure with another text runs the wait
        // out, and the message then prints the action and the reason the row had.
        ASSERT_TRUE(waitAdvancing([&] {
            return model.statusFileDataSource[0].status.state == State::failed &&
                   model.statusFileDataSource[0].status.reason == gone;
        })) << int(action)
            << ": " << model.statusFileDataSource[0].status.reason.value_or("(no reason)");
    }
}

// Links in a sent folder: one to a folder inside it is followed once, one back up would loop and one to what lies
// outside is not the user's to send; those two are named once the folder is sent. A file that cannot be read is
// named by the failure.
TEST_F(FileTransferWindowLoopbackTest, ASentFolderFollowsItsOwnLinksAndNamesWhatItLeftOutOrCouldNotRead) {
    startDevice();
    Window& window = open();
    auto& model = *window.model;
    const fs::path local = scratch.path() / "local";
    write(local / "Trip" / "a.jpg", randomBytes(3000, 11));
    write(local / "Trip" / "days" / "b.txt", randomBytes(500, 12));
    write(local / "Elsewhere" / "secret.txt", "not the user's to send");
    // alias points to a folder inside Trip, up points back to Trip itself, and etc points outside
    // it. These are the three cases the sending has to tell apart.
    fs::create_directory_symlink(local / "Trip" / "days", local / "Trip" / "alias");
    fs::create_directory_symlink(local / "Trip", local / "Trip" / "days" / "up");
    fs::create_directory_symlink(local / "Elsewhere", local / "Trip" / "etc");
    listLocal(model, local);
    showRemote(window, "C:\\Default");

    window.view->selection[FileTransferListType::local] = {*rowNamed(model.localFileDataSource, "Trip")};
    model.tapLocalSentButton();
    localChecked();
    ASSERT_TRUE(waitAdvancing([&] {
        const auto state = model.statusFileDataSource.at(0).status.state;
        return state == State::sendSuccess || state == State::failed;
    }));
    EXPECT_EQ(model.statusFileDataSource[0].status.state, State::sendSuccess);
    const fs::path arrived = device->fileSystem().defaultFolder() / "Trip";
    // On the device alias has become a real folder with its own copy of b.txt. Its expected bytes
    // are read from days/b.txt, because contents() does not enter the link on the local side.
    EXPECT_EQ(contents(arrived),
              (std::map<std::string, std::string>{{"a.jpg", contents(local / "Trip").at("a.jpg")},
                                                  {"alias/b.txt", contents(local / "Trip").at("days/b.txt")},
                                                  {"days/b.txt", contents(local / "Trip").at("days/b.txt")}}));
    ASSERT_FALSE(window.view->toasts.empty());
    // up is reached by two ways, through days and through alias, so the message has to name it
    // under both paths, besides etc.
    const std::string& said = window.view->toasts.back();
    EXPECT_NE(said.find("Trip/alias/up"), std::string::npos) << said;
    EXPECT_NE(said.find("Trip/days/up"), std::string::npos) << said;
    EXPECT_NE(said.find("Trip/etc"), std::string::npos) << said;

    // A name the folder lists that cannot be opened for reading.
    write(local / "Photos" / "a.jpg", randomBytes(100, 13));
    // The link's target was never made, so the folder lists the name but opening it fails.
    fs::create_symlink(local / "Photos" / "gone.jpg", local / "Photos" / "broken.jpg");
    // Photos was made after the last listing, so the pane needs listing again before its row can
    // be selected. Its task then becomes row 0, ahead of the finished Trip.
    listLocal(model, local);
    window.view->selection[FileTransferListType::local] = {*rowNamed(model.localFileDataSource, "Photos")};
    model.tapLocalSentButton();
    localChecked();
    ASSERT_TRUE(waitAdvancing([&] {
        const auto state = model.statusFileDataSource.at(0).status.state;
        return state == State::sendSuccess || state == State::failed;
    }));
    EXPECT_EQ(model.statusFileDataSource[0].status.state, State::failed);
    EXPECT_EQ(model.statusFileDataSource[0].status.reason, "Can't read “broken.jpg”");
}
