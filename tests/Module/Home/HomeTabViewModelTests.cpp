// The tabbed home window's data: keeping and choosing the shown device, the rooms that follow it, and the reloads
// that the network and sleep trigger.

#include "Common/Tools/NetworkMonitor.h"
#include "Module/Home/ViewModel/HomeTabViewModel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PowerEvents.h"
#include "Platform/fake/FakePowerEvents.h"
#include "tests/support/TestSupport.h"

#include <deque>
#include <gmock/gmock.h>
#include <set>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::shared_ptr<DeviceModel> device(const std::string& id, int64_t platform = 1, bool online = true) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->alias = id;
    d->platform = platform;
    d->status.wrappedValue = online ? DeviceStatus::connected : DeviceStatus::disconnected;
    return d;
}

// The service, the rooms and the control windows as the model sees them, written down.
struct World {
    std::deque<Resolver<DataResponse<DevicesResponse>>> pending;
    std::set<std::string> rooms, liveDelegates, underControl;
    std::vector<std::string> calls;
    std::vector<std::string> currentDeviceInfo;

    HomeTabViewModel::Services services() {
        HomeTabViewModel::Services s;
        s.deviceList = [this] {
            calls.push_back("list");
            auto [promise, resolver] = Promise<DataResponse<DevicesResponse>>::pending();
            pending.push_back(resolver);
            return promise;
        };
        s.rooms.hasRoom = [this](const std::string& id) { return rooms.count(id) > 0; };
        s.rooms.hasLiveDelegate = [this](const std::string& id) { return liveDelegates.count(id) > 0; };
        s.rooms.isUnderControl = [this](const std::string& id) { return underControl.count(id) > 0; };
        s.rooms.switchTo = [this](const std::string& id) { calls.push_back("switchTo " + id); };
        s.rooms.exitRoom = [this](const std::string& id, const std::string& reason) {
            calls.push_back("exit " + id + " " + reason);
        };
        s.rooms.setCurrentSelectDeviceId = [this](const std::optional<std::string>& id) {
            calls.push_back("select " + id.value_or("none"));
        };
        s.currentDeviceInfo = [this](const DeviceModel& d) { currentDeviceInfo.push_back(d.deviceID); };
        s.unreadMessageCount = [] { return 7u; };
        return s;
    }
    void answer(std::vector<std::shared_ptr<DeviceModel>> bound, std::shared_ptr<DeviceModel> current = nullptr) {
        DataResponse<DevicesResponse> reply;
        reply.data.bindedDevices = std::move(bound);
        if (current)
            reply.data.currentDevice = current;
        auto resolver = pending.front();
        pending.pop_front();
        resolver.fulfill(std::move(reply));
        testLoop().drain();
    }
};

class HomeTabModelTest : public testing::Test {
protected:
    void SetUp() override {
        model = HomeTabViewModel::make(world.services());
        model->dataFinishHandler = [this] { ++finished; };
    }
    void TearDown() override { power.cancel(); }

    void load(std::vector<std::shared_ptr<DeviceModel>> bound, std::shared_ptr<DeviceModel> current = nullptr) {
        model->reloadData();
        world.answer(std::move(bound), std::move(current));
    }

    World world;
    std::shared_ptr<HomeTabViewModel> model;
    int finished = 0;
    FakePowerEvents power;
};

TEST_F(HomeTabModelTest, TheShownDeviceIsKeptWhileListedAndNoRoomMoves) {
    const auto first = device("a");
    load({first, device("b")});
    ASSERT_EQ(model->curretnDevice(), first);
    world.calls.clear();

    // The same id, now offline, in a fresh object: the earlier object stays shown.
    load({device("b"), device("a", 1, false)});
    EXPECT_EQ(model->curretnDevice(), first);
    EXPECT_THAT(world.calls, ElementsAre("list"));
    EXPECT_EQ(finished, 2);
}

TEST_F(HomeTabModelTest, AListOfPhonesMacsAndTVsShowsNothingAndClearsTheSelection) {
    load({device("win")});
    world.calls.clear();
    load({device("phone", 2), device("ipad", 3), device("mac", 4), device("tv", 5)});
    EXPECT_EQ(model->curretnDevice(), nullptr);
    EXPECT_THAT(world.calls, ElementsAre("list", "select none"));
    EXPECT_EQ(finished, 2);
}

TEST_F(HomeTabModelTest, TheOldRoomIsLeftOnlyWhenNothingHoldsIt) {
    struct Case {
        const char* name;
        std::set<std::string> rooms, live, control;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"new without a room", {}, {}, {}, {"select new", "switchTo new"}},
        {"new under control is not entered", {"new"}, {}, {"new"}, {"select new"}},
        {"old idle room is left", {"old"}, {}, {}, {"select new", "switchTo new", "exit old selectDeviceId change"}},
        {"old room with a live delegate stays", {"old"}, {"old"}, {}, {"select new", "switchTo new"}},
        {"old device in a control window stays", {"old"}, {}, {"old"}, {"select new", "switchTo new"}},
        {"new held, old idle", {"new", "old"}, {}, {"new"}, {"select new", "exit old selectDeviceId change"}},
    };
    for (const auto& c : cases) {
        World w;
        w.rooms = c.rooms;
        w.liveDelegates = c.live;
        w.underControl = c.control;
        auto m = HomeTabViewModel::make(w.services());
        m->setCurretnDevice(device("old"));
        w.calls.clear();
        m->setCurretnDevice(device("new"));
        EXPECT_EQ(w.calls, c.expected) << c.name;
    }
}

TEST_F(HomeTabModelTest, AReplyTellsThisComputerAndMarksTheDevicesWithIt) {
    const auto win = device("win");
    load({win}, device("this-mac", 4));
    EXPECT_THAT(world.currentDeviceInfo, ElementsAre("this-mac"));
    EXPECT_EQ(win->localDeviceID, "this-mac");
    ASSERT_TRUE(model->lastDeviceListResponse);
    EXPECT_EQ(model->lastDeviceListResponse->data.bindedDevices.front(), win);
}

TEST_F(HomeTabModelTest, AFailedListChangesNothingAndOnlyReportsTheError) {
    load({device("a")});
    const auto shown = model->curretnDevice();
    int errors = 0;
    model->dataErrorHandler = [&](const Error&) { ++errors; };
    model->reloadData();
    auto resolver = world.pending.front();
    world.pending.pop_front();
    resolver.reject(Error("test", 1, "down"));
    testLoop().drain();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(model->curretnDevice(), shown);
}

TEST_F(HomeTabModelTest, OnlyConnectivityComingBackReloads) {
    struct Case {
        const char* name;
        std::map<std::string, std::any> info;
        size_t reloads;
    };
    const Case cases[] = {
        {"came back", {{"old", false}, {"new", true}}, 1},
        {"lost", {{"old", true}, {"new", false}}, 0},
        {"unchanged", {{"old", true}, {"new", true}}, 0},
        {"no old value", {{"new", true}}, 0},
        {"no new value", {{"old", false}}, 0},
    };
    for (const auto& c : cases) {
        world.calls.clear();
        NotificationCenter::defaultCenter().post(NetworkMonitor::connectivityStatusChanged, nullptr, c.info);
        testLoop().drain();
        EXPECT_EQ(world.calls.size(), c.reloads) << c.name;
    }
}

TEST_F(HomeTabModelTest, TwoSleepsAndAWakeReloadOnceAndAWakeAloneNothing) {
    PowerEvents::forwardToWorkspaceCenter(power, NotificationCenter::workspaceCenter());
    power.wake();
    testLoop().drain();
    EXPECT_THAT(world.calls, IsEmpty());
    power.sleep();
    power.sleep();
    testLoop().drain();
    EXPECT_TRUE(model->deviceIsSleep);
    power.wake();
    power.wake();
    testLoop().drain();
    EXPECT_THAT(world.calls, ElementsAre("list"));
    EXPECT_FALSE(model->deviceIsSleep);
}

TEST_F(HomeTabModelTest, TheUnreadCountAndTheFileTransferSwitchReachThePage) {
    std::vector<std::int64_t> badges;
    int transfers = 0;
    model->updateBadgeView = [&](std::int64_t count) { badges.push_back(count); };
    model->refreshFileTransferView = [&] { ++transfers; };
    NotificationCenter::defaultCenter().post("messageCenterUnreadMessageChange", nullptr);
    NotificationCenter::defaultCenter().post("updateOnlineParameterSuccessNotification", nullptr);
    testLoop().drain();
    EXPECT_THAT(badges, ElementsAre(7));
    EXPECT_EQ(transfers, 1);
}

TEST_F(HomeTabModelTest, AReplyAfterTheModelIsGoneIsDropped) {
    model->reloadData();
    model.reset();
    world.answer({device("a")});
    EXPECT_EQ(finished, 0);
}

} // namespace
