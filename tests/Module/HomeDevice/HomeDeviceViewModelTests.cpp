// The device page's model against a scripted service and a record of the program's windows: the shown device,
// control and file windows, restart, the shortcut row, its cache, pinning, and the analytics it reports.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Tools/StoreLocalFile.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceAppCache.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "Resources/Localizable.h"
#include "tests/Common/Storage/StorageTestFixture.h"
#include "tests/support/PendingReplies.h"
#include "tests/support/TestSupport.h"

#include <chrono>
#include <deque>
#include <gmock/gmock.h>
#include <set>
#include <thread>

using ::testing::ElementsAre;

namespace {

// Keeps the two status fields consistent: every local status except offline counts as connected
// for the service's own status. Tests that change localStatus later leave the other field alone.
std::shared_ptr<DeviceModel> device(const std::string& id, DeviceLocalStatus status = DeviceLocalStatus::online) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->alias = id;
    d->status.wrappedValue =
        status == DeviceLocalStatus::offline ? DeviceStatus::disconnected : DeviceStatus::connected;
    d->localStatus = status;
    return d;
}

// Without a target path the model has nothing to launch, so such an application only opens a
// session. The index is left at its default, because the model numbers the row itself.
std::shared_ptr<ApplicationItemModel> app(const std::string& id, bool launchable = true) {
    auto a = std::make_shared<ApplicationItemModel>();
    a->dappId = id;
    a->name = "name-" + id;
    if (launchable)
        a->targetPath = "C:/" + id + ".exe";
    return a;
}

// Ids run a0, a1, a2 and so on in list order, so a test can read from an id which position the
// item had in the reply.
ApplicationListResponse appList(int count) {
    ApplicationListResponse list;
    for (int i = 0; i < count; ++i)
        list.deviceAppList.push_back(app("a" + std::to_string(i)));
    return list;
}

// The cache is written on a worker; wait for the file, a few seconds at most.
std::optional<ApplicationListResponse> waitForCache(const std::string& id) {
    // Nothing in the fixture signals the end of the write, hence the polling. It returns on the
    // first successful read, and the full 5000 rounds are spent only when no readable file turns
    // up.
    for (int i = 0; i < 5000; ++i) {
        if (auto cached = HomeDeviceAppCache::read(id))
            return cached;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

// The parameters are kept as a list and not as a map, because the tests also check the order in
// which they were reported.
struct Report {
    std::string id;
    std::vector<std::pair<std::string, std::string>> params;
};

// Runs the model against lambdas that write down each request and window call. Service replies
// wait in the Pending members until a test fulfills or rejects them, so a test can change the
// model between a request and its answer. The lambdas read network, now and the open-window sets
// at call time; changing these members in the middle of a test takes effect at once.
class HomeDeviceModelTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // The id arrives as a string_view and is copied into a string, because the record is read
        // long after the reporting call has returned.
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            Report report{std::string(id), {}};
            for (const auto& p : params)
                report.params.emplace_back(p.key.rawValue, p.value.description());
            reports.push_back(report);
        });
    }
    void TearDown() override {
        // The observer captures this fixture, so it goes first. The loop is drained next, while
        // the storage of the base class is still up for whatever tasks are left, and only then is
        // that torn down.
        StatisticsEvent::setReportObserver(nullptr);
        testLoop().drain();
        StorageTest::TearDown();
    }

    HomeDeviceServices services() {
        HomeDeviceServices s;
        // A device list request has no argument, so an empty entry is recorded and the length of
        // arguments serves as the number of requests.
        s.deviceList = [this] { return devices.push(""); };
        s.appList = [this](const std::string& id) { return apps.push(id); };
        // The arguments are joined into one string: pinning a1 on pc is recorded as "pin pc a1",
        // and unpinning it as "unpin pc a1".
        s.pin = [this](const std::string& id, const std::string& dapp, bool pin) {
            return pins.push(std::string(pin ? "pin " : "unpin ") + id + " " + dapp);
        };
        s.endApp = [this](const std::string& id, const std::string& dapp) { return ends.push(id + " " + dapp); };
        s.modifyDevice = [this](const std::string& id, const std::string& alias) {
            return renames.push(id + " " + alias);
        };
        s.reboot = [this](const std::string& id) { return reboots.push(id); };
        s.networkReachable = [this] { return network; };
        s.now = [this] { return now; };
        return s;
    }

    HomeDeviceWindows windows() {
        HomeDeviceWindows w;
        // The attempt is recorded even when no window is open. That is why a start that finds none
        // shows up as "focus pc" followed by "open pc".
        w.focusControlWindow = [this](const std::string& id) {
            calls.push_back("focus " + id);
            return openControl.count(id) > 0;
        };
        // Unlike focusing, closing is recorded only when there is a window to close; false tells
        // the model to carry on without one.
        w.closeControlWindow = [this](const std::string& id, std::function<void()> didClose) {
            if (!openControl.count(id))
                return false;
            calls.push_back("close " + id);
            // The callback is kept and not run, so a test can look at the state between the
            // request to close and the moment the window has gone.
            closed = std::move(didClose);
            return true;
        };
        // Opening does not add the id to openControl. A test that wants the window to count as
        // open afterwards has to put it there itself, and repeated starts each open another one.
        w.openControlWindow = [this](const ConnectDeviceInput& input, std::function<void()>) {
            opened.push_back(input);
            calls.push_back("open " + input.deviceId.value_or(""));
        };
        w.launchInControlWindow = [this](const std::string& id, const LaunchAppInfo& info) {
            calls.push_back("launch " + id + " " + info.info.dapp_id());
            return true;
        };
        w.focusFileWindow = [this](const std::string& id) {
            calls.push_back("focus files " + id);
            return openFiles.count(id) > 0;
        };
        w.closeFileWindow = [this](const std::string& id) {
            if (!openFiles.count(id))
                return false;
            calls.push_back("close files " + id);
            return true;
        };
        w.openFileWindow = [this](const ConnectDeviceInput& input) {
            calls.push_back("open files " + input.deviceId.value_or(""));
        };
        return w;
    }

    std::shared_ptr<HomeDeviceViewModel> makeModel() {
        auto model = HomeDeviceViewModel::make(services(), windows());
        model->applicationFinishHandler = [this] { ++applied; };
        return model;
    }

    // A model showing the device whose first application list (from the cache, here none) has gone out.
    std::shared_ptr<HomeDeviceViewModel> showing(const std::shared_ptr<DeviceModel>& shown) {
        // The device is made the shown one first, then the list containing it arrives. Together
        // the two calls leave exactly one unanswered application request for its id.
        auto model = makeModel();
        model->makeDeviceInfoViewModel(shown);
        model->updateCurrentDevice(device("mac"), {shown});
        return model;
    }

    // Writes each cell as id@index, for example "a1@1", so that one comparison covers both the
    // order and the numbering. A cell without an id appears as "-".
    [[nodiscard]] std::vector<std::string> shownIds(const HomeDeviceViewModel& model) const {
        std::vector<std::string> ids;
        for (const auto& cell : model.applicationModel->cellModel)
            ids.push_back(cell->application->dappId.value_or("-") + "@" + std::to_string(cell->application->index));
        return ids;
    }

    [[nodiscard]] std::vector<Report> reportsOf(const std::string& id) const {
        std::vector<Report> found;
        for (const auto& r : reports)
            if (r.id == id)
                found.push_back(r);
        return found;
    }

    Pending<DataResponse<DevicesResponse>> devices;
    Pending<DataResponse<ApplicationListResponse>> apps;
    Pending<DataResponse<ApplicationPinResponse>> pins;
    Pending<BaseResponse> ends;
    Pending<BaseResponse> renames;
    Pending<BaseResponse> reboots;
    bool network = true;
    // Seconds on the scripted clock. A model made before a test changes it starts its loading time
    // at 1000.
    double now = 1000;
    // Ids whose control window the scripted windows treat as open; the tests fill and clear this
    // set by hand.
    std::set<std::string> openControl;
    std::set<std::string> openFiles;
    // Empty until a control window has been asked to close; calling it plays the part of the
    // window that has gone.
    std::function<void()> closed;
    std::vector<ConnectDeviceInput> opened;
    std::vector<std::string> calls;
    std::vector<Report> reports;
    int applied = 0;
};

// Code and message stay at their defaults, which the model takes as success.
DataResponse<ApplicationListResponse> reply(ApplicationListResponse list) {
    DataResponse<ApplicationListResponse> r;
    r.data = std::move(list);
    return r;
}

// A null local device leaves currentDevice unset in the reply.
DataResponse<DevicesResponse> listReply(std::shared_ptr<DeviceModel> local,
                                        std::vector<std::shared_ptr<DeviceModel>> all) {
    DataResponse<DevicesResponse> r;
    if (local)
        r.data.currentDevice = local;
    r.data.bindedDevices = std::move(all);
    return r;
}

} // namespace

TEST_F(HomeDeviceModelTest, StartsWithAPlaceholderAndSixEmptySlotsAndRequestsNothing) {
    auto model = makeModel();
    ASSERT_TRUE(model->currentDeviceModel);
    EXPECT_TRUE(model->currentDeviceModel->isLocalData);
    EXPECT_FALSE(model->currentDeviceModel->deviceInfo);
    ASSERT_EQ(model->applicationModel->cellModel.size(), 6u);
    for (const auto& cell : model->applicationModel->cellModel)
        EXPECT_TRUE(cell->application->isLocalData);
    // No device has been chosen yet, so refreshing, starting control and restarting must all
    // return before they reach a service or a window.
    model->getDeviceList();
    model->startControl(nullptr, false);
    model->restartDevice();
    EXPECT_TRUE(devices.arguments.empty());
    EXPECT_TRUE(reboots.arguments.empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(HomeDeviceModelTest, AListWithoutTheShownDeviceChangesOnlyTheCountAndStillFetchesApplications) {
    auto shown = device("pc");
    auto model = showing(shown);
    ASSERT_EQ(apps.arguments, std::vector<std::string>{"pc"});
    int finished = 0;
    model->currentDeviceFinishHandler = [&] { ++finished; };
    const auto before = model->currentDeviceModel;

    model->getDeviceList();
    // None of the three ids is "pc". The model keeps its info object and its shown device, takes
    // over only the count of 3 and still announces the change once, so that the count is redrawn.
    devices.fulfill(listReply(device("mac"), {device("other"), device("third"), device("fourth")}));

    EXPECT_EQ(model->currentDeviceModel, before);
    EXPECT_EQ(model->shownDevice(), shown);
    EXPECT_EQ(model->currentDeviceModel->totalDevice, 3);
    EXPECT_EQ(finished, 1);
    // The first entry comes from the setup, the second from this refresh: applications are fetched
    // again although the device was not in the list.
    EXPECT_EQ(apps.arguments, (std::vector<std::string>{"pc", "pc"}));

    // The shown device in the list: a fresh record, this computer's id on it.
    auto fresh = device("pc");
    model->getDeviceList();
    devices.fulfill(listReply(device("mac"), {fresh}));
    // The pointers are compared on purpose: the model swaps its record for the one from the list
    // and does not copy fields into the old one.
    EXPECT_EQ(model->shownDevice(), fresh);
    EXPECT_EQ(fresh->localDeviceID, "mac");
    // This computer, "mac", comes in its own field of the reply and is not counted, so a list of
    // one gives 1.
    EXPECT_EQ(model->currentDeviceModel->totalDevice, 1);
}

TEST_F(HomeDeviceModelTest, StartControlWithTheWindowOpenClosesItAndOpensNone) {
    auto shown = device("pc");
    auto model = showing(shown);
    shown->localStatus = DeviceLocalStatus::hasConnectByLocal;
    int deviceFinished = 0;
    model->currentDeviceFinishHandler = [&] { ++deviceFinished; };
    openControl = {"pc"};

    model->startControl(nullptr, false);
    // Only the close is recorded: a plain start neither focuses the window nor opens another. As
    // nothing was started, the click is not reported either.
    EXPECT_THAT(calls, ElementsAre("close pc"));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(reportsOf("click_home_control").empty());

    // Once it has gone the device is free again, and both halves of the page redraw.
    const int appliedBefore = applied;
    // Calling an empty std::function throws, so the test stops here if the model never handed over
    // its callback.
    ASSERT_TRUE(closed);
    closed();
    // The model writes the new status into the shared device record, so the test sees it through
    // its own pointer.
    EXPECT_EQ(shown->localStatus, DeviceLocalStatus::online);
    EXPECT_EQ(deviceFinished, 1);
    EXPECT_EQ(applied, appliedBefore + 1);
    EXPECT_EQ(model->applicationModel->deviceInfo, shown);
}

TEST_F(HomeDeviceModelTest, StartControlOpensAWindowWithTheInputOfTheShortcut) {
    auto model = showing(device("pc"));
    // With no application the session counts as entered from the desktop, and the second argument
    // ends up as forceJoin.
    model->startControl(nullptr, true);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].enterSource, EnterSourceType::desktop);
    EXPECT_EQ(opened[0].forceJoin, true);
    EXPECT_FALSE(opened[0].launchAppInfo);
    ASSERT_EQ(reportsOf("click_home_control").size(), 1u);
    EXPECT_THAT(reportsOf("click_home_control")[0].params,
                ElementsAre(std::pair<std::string, std::string>{"state_string", "online"}));

    // Without a target path: a shortcut entry, no launch, no desktop event.
    model->startControl(app("x", false), false);
    // This opens a third window because the scripted windows never marked the first two as open.
    // Only the application with a target path brings launch info along.
    model->startControl(app("y"), false);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1].enterSource, EnterSourceType::shortcut);
    EXPECT_FALSE(opened[1].launchAppInfo);
    ASSERT_TRUE(opened[2].launchAppInfo);
    EXPECT_EQ(opened[2].launchAppInfo->info.target_path(), "C:/y.exe");
    EXPECT_EQ(opened[2].launchAppInfo->info.args(), "");
    // Still the single report from the desktop start: starting through a shortcut adds none of its
    // own here.
    EXPECT_EQ(reportsOf("click_home_control").size(), 1u);
}

TEST_F(HomeDeviceModelTest, RestartOutcomes) {
    auto model = showing(device("pc"));
    std::vector<std::string> outcomes;
    model->restartDeviceFinishHandler = [&](bool ok, std::optional<std::string> message, std::optional<Error> error) {
        outcomes.push_back(std::string(ok ? "ok" : "failed") + " message=" + message.value_or("none") +
                           " error=" + (error ? std::to_string(error->code()) : std::string("none")));
    };
    // Three endings with distinct arguments. A reply with a non-zero code passes its message and
    // no error; a rejected request passes the error and no message; code 0 passes neither.
    model->restartDevice();
    reboots.fulfill(BaseResponse{2003, "device offline"});
    model->restartDevice();
    reboots.reject(Error("transport", 7, "unreachable"));
    model->restartDevice();
    reboots.fulfill(BaseResponse{0, ""});
    EXPECT_THAT(outcomes, ElementsAre("failed message=device offline error=none", "failed message=none error=7",
                                      "ok message=none error=none"));
    EXPECT_EQ(reboots.arguments, (std::vector<std::string>{"pc", "pc", "pc"}));
}

TEST_F(HomeDeviceModelTest, EightApplicationsShowSixAndTheCacheKeepsEight) {
    auto model = showing(device("pc"));
    apps.fulfill(reply(appList(8)));
    // The row stops at six, and the model numbers the items by position, since the test's
    // applications came without an index.
    EXPECT_THAT(shownIds(*model), ElementsAre("a0@0", "a1@1", "a2@2", "a3@3", "a4@4", "a5@5"));
    // The row refers back to its model through a weak pointer, so it does not keep alive the model
    // that holds it.
    EXPECT_EQ(model->applicationModel->delegate.lock(), model);

    const auto cached = waitForCache("pc");
    ASSERT_TRUE(cached);
    // The limit of six belongs to the display alone; the file keeps the whole reply.
    EXPECT_EQ(cached->deviceAppList.size(), 8u);

    // A new model for the same device fills its row from that file before the service answers.
    auto next = showing(device("pc"));
    // The request of the second model is still unanswered at this point, so whatever stands in the
    // row can only come from the file.
    EXPECT_EQ(next->applicationModel->cellModel.size(), 6u);
    EXPECT_EQ(next->applicationModel->cellModel[0]->application->dappId, "a0");
    EXPECT_FALSE(next->applicationModel->cellModel[0]->application->isLocalData);
}

TEST_F(HomeDeviceModelTest, AnEmptyListShowsSixPlaceholdersForTheDevice) {
    auto shown = device("pc");
    auto model = showing(shown);
    apps.fulfill(reply(appList(0)));
    ASSERT_EQ(model->applicationModel->cellModel.size(), 6u);
    for (const auto& cell : model->applicationModel->cellModel) {
        EXPECT_TRUE(cell->application->isLocalData);
        // These placeholders belong to a device, unlike the ones a new model starts with, so each
        // cell has to carry its record.
        EXPECT_EQ(cell->deviceInfo, shown);
    }
}

TEST_F(HomeDeviceModelTest, LoadingTimeIsReportedOnceWithThreeDecimals) {
    auto model = makeModel();
    // The model was made at 1000, so the first applied list gives 1002.25 - 1000 = 2.25, written
    // as "2.250". The list applied at 1010 must not report again.
    now = 1002.25;
    model->applyApplicationList(appList(1));
    now = 1010;
    model->applyApplicationList(appList(2));
    const auto timing = reportsOf("event_home_loading_time");
    ASSERT_EQ(timing.size(), 1u);
    EXPECT_THAT(timing[0].params, ElementsAre(std::pair<std::string, std::string>{"duration", "2.250"}));
}

TEST_F(HomeDeviceModelTest, APinIsConfirmedByTheNextAppliedListEvenAfterAFailedRefresh) {
    auto model = showing(device("pc"));
    apps.fulfill(reply(appList(2)));
    std::vector<std::string> pinned;
    model->applicationPinFinishHandler = [&](bool isPin, bool ok) {
        pinned.push_back(std::string(isPin ? "pin" : "unpin") + (ok ? " ok" : " failed"));
    };
    // The list had to be applied first, because the item to pin is taken from the row: cell 1
    // holds a1.
    model->handleApplicationAction(HomeDeviceUserAction::onPin, model->applicationModel->cellModel[1]->application);
    EXPECT_EQ(pins.arguments, std::vector<std::string>{"pin pc a1"});
    EXPECT_THAT(reportsOf("click_home_pinned")[0].params,
                ElementsAre(std::pair<std::string, std::string>{"type_string", "pinned"}));
    pins.fulfill({});
    // The refresh fails: no confirmation yet.
    devices.reject(Error("transport", 1, "down"));
    // The service has accepted the pin, but the user is told only when a list has been applied.
    // The flag therefore has to survive the failed refresh.
    EXPECT_TRUE(pinned.empty());
    EXPECT_TRUE(model->isHavePinAction);

    model->applyApplicationList(appList(3));
    EXPECT_THAT(pinned, ElementsAre("pin ok"));
    // The first applied list used up the pending pin, so a second one confirms nothing more.
    model->applyApplicationList(appList(3));
    EXPECT_EQ(pinned.size(), 1u);
}

TEST_F(HomeDeviceModelTest, AListForADeviceNoLongerShownIsCachedButNotApplied) {
    auto model = showing(device("pc"));
    // Set by hand to show that a list for another device does not use up a pending pin.
    model->isHavePinAction = true;
    int pinCallbacks = 0;
    model->applicationPinFinishHandler = [&](bool, bool) { ++pinCallbacks; };
    model->makeDeviceInfoViewModel(device("laptop"));
    const auto row = model->applicationModel;
    const int appliedBefore = applied;

    // This answers the request sent for "pc" while "laptop" is shown. The row, the redraw counter
    // and the pin callback must stay untouched, yet the list is stored under the id it was asked
    // for.
    apps.fulfill(reply(appList(4)));
    EXPECT_EQ(model->applicationModel, row);
    EXPECT_EQ(applied, appliedBefore);
    EXPECT_EQ(pinCallbacks, 0);
    EXPECT_TRUE(waitForCache("pc"));
}

TEST_F(HomeDeviceModelTest, AnApplicationOfAnOpenSessionLaunchesThereWithoutASecondWindow) {
    auto model = showing(device("pc"));
    openControl = {"pc"};
    auto target = app("game");
    target->index = 2;
    // Focusing succeeds, so the application is launched inside the running session and no second
    // window opens.
    model->handleApplicationAction(HomeDeviceUserAction::startApp, target);
    EXPECT_THAT(calls, ElementsAre("focus pc", "launch pc game"));
    EXPECT_TRUE(opened.empty());

    // No open session: a new window that launches it once connected.
    openControl.clear();
    calls.clear();
    // Focusing now fails, so the launch info travels in the input of the new window. showApp takes
    // the same path as startApp.
    model->handleApplicationAction(HomeDeviceUserAction::showApp, target);
    EXPECT_THAT(calls, ElementsAre("focus pc", "open pc"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].launchAppInfo->info.dapp_id(), "game");
}

TEST_F(HomeDeviceModelTest, NoNetworkShowsTheToastAndReportsNothing) {
    auto model = showing(device("pc"));
    network = false;
    std::vector<std::string> toasts;
    model->showToast = [&](const std::string& text, std::optional<HomeDeviceToastLevel> level) {
        toasts.push_back(text + (level == HomeDeviceToastLevel::haveIconWithError ? " (error)" : ""));
    };
    // The network is checked before anything else, so neither the click nor an attempt to focus a
    // window is recorded.
    model->handleApplicationAction(HomeDeviceUserAction::startApp, app("game"));
    EXPECT_THAT(toasts, ElementsAre(Localizable::HomeView::Connect::noNetStartConnect() + " (error)"));
    EXPECT_TRUE(reportsOf("click_home_app").empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(HomeDeviceModelTest, CanStartConnect) {
    struct Case {
        bool network;
        std::optional<bool> signalling;
        bool expected;
    };
    // An unset signalling check counts as connected, and a missing network decides on its own,
    // even with signalling up.
    const std::vector<Case> cases = {
        {true, std::nullopt, true}, {true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        // The model is built anew for each row, so a signalling check from one row cannot carry
        // over into the next.
        network = c.network;
        auto model = makeModel();
        if (c.signalling)
            model->homeConnectionIsSuccess = [s = *c.signalling] { return s; };
        EXPECT_EQ(model->checkCanStartConnect(), c.expected) << c.network << " " << c.signalling.value_or(-1);
    }
}

TEST_F(HomeDeviceModelTest, ClickHomeAppParametersInOrder) {
    auto shown = device("pc");
    auto model = showing(shown);
    shown->localStatus = DeviceLocalStatus::hasConnectByOther;
    auto pinnedRunning = app("a");
    pinnedRunning->pinedAt = 1;
    pinnedRunning->appStatus = 1;
    pinnedRunning->index = 4;
    int tips = 0;
    model->showConnectByOtherActionTips = [&] { ++tips; };
    model->handleApplicationAction(HomeDeviceUserAction::hasConnectByOtherAction, pinnedRunning);
    // The device is held from elsewhere here too, but only the action decides about the tip:
    // startApp shows none, so the count stays at 1. Both clicks are reported, and both as "busy".
    model->handleApplicationAction(HomeDeviceUserAction::startApp, app("b"));
    const auto clicks = reportsOf("click_home_app");
    ASSERT_EQ(clicks.size(), 2u);
    using P = std::pair<std::string, std::string>;
    EXPECT_THAT(clicks[0].params, ElementsAre(P{"type_bool", "true"}, P{"content_num", "4"}, P{"state_bool", "false"},
                                              P{"state_string", "busy"}));
    EXPECT_THAT(clicks[1].params, ElementsAre(P{"type_bool", "false"}, P{"content_num", "0"}, P{"state_bool", "true"},
                                              P{"state_string", "busy"}));
    EXPECT_EQ(tips, 1);
}

TEST_F(HomeDeviceModelTest, ClosingAnApplicationReportsTheCodeAndRefreshes) {
    auto model = showing(device("pc"));
    std::vector<std::string> ended;
    model->applicationEndFinishHandler = [&](bool ok, const std::string& name) {
        ended.push_back(std::string(ok ? "ok " : "failed ") + name);
    };
    model->endApplication(app("a"));
    ends.fulfill(BaseResponse{1001, "bad"});
    // The callback gets the application's name and not the message "bad" of the reply. The list is
    // refreshed even though closing failed.
    EXPECT_THAT(ended, ElementsAre("failed name-a"));
    EXPECT_EQ(ends.arguments, std::vector<std::string>{"pc a"});
    EXPECT_EQ(devices.arguments.size(), 1u);
    // Without an id nothing goes out.
    auto noId = app("x");
    noId->dappId.reset();
    model->endApplication(noId);
    EXPECT_EQ(ends.arguments.size(), 1u);
}

TEST_F(HomeDeviceModelTest, FileTransferFocusesClosesOrOpens) {
    auto model = showing(device("pc"));
    openFiles = {"pc"};
    // openFileTransfer brings an open window to the front, whereas startFileTransfer closes it.
    // With none open, the failed focus leads to a new window.
    model->openFileTransfer();
    model->startFileTransfer(true);
    openFiles.clear();
    model->openFileTransfer();
    EXPECT_THAT(calls, ElementsAre("focus files pc", "close files pc", "focus files pc", "open files pc"));
}

TEST(HomeDeviceAppCacheName, StaysInTheFolder) {
    // Letters, digits, "-" and "_" stay; other characters become % and their hex code, so "."
    // turns into %2E and "/" into %2F. An id with ".." therefore cannot climb out of the folder.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc-DEF_123", "applicationabc-DEF_123"},
        {"../../etc/passwd", "application%2E%2E%2F%2E%2E%2Fetc%2Fpasswd"},
        {"a b.c~", "applicationa%20b%2Ec%7E"},
        {"", "application"},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_EQ(HomeDeviceAppCache::fileName(id), name) << id;
        EXPECT_EQ((HomeDeviceAppCache::folder() / HomeDeviceAppCache::fileName(id)).parent_path(),
                  HomeDeviceAppCache::folder());
    }
}

TEST_F(HomeDeviceModelTest, ACacheOfAnotherClassIsIgnored) {
    // The test writes the file itself, without the cache's own code, so it has to create the
    // folder first.
    std::filesystem::create_directories(HomeDeviceAppCache::folder());
    StoreLocalFile::saveDataToFile(StoreLocalFile::Archive{"SomethingElse", "{}"},
                                   HomeDeviceAppCache::folder() / HomeDeviceAppCache::fileName("pc"));
    EXPECT_FALSE(HomeDeviceAppCache::read("pc"));
    // With the file rejected, the row starts with placeholders, just as it does without any cache.
    auto model = showing(device("pc"));
    EXPECT_TRUE(model->applicationModel->cellModel[0]->application->isLocalData);
}
