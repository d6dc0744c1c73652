/*
 * Checks the store of the user's devices: which one becomes current, which room calls follow from
 * a change, and what replies and sign-out do to the stored lists. The store reaches rooms and the
 * server through hooks, so RoomWorld can write down the room calls in order and the fixture can
 * hold each request open. A test settles a request through its resolver and drains the loop, and
 * only then has the reply been applied. Sign-out works differently: it takes effect while its
 * notification is being posted.
 */
#include "Common/Helper/NotificationNames.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <set>

namespace {

using ::testing::ElementsAre;

// The id doubles as the alias. Platform 1 is used for Windows devices, the kind the default choice
// looks for.
std::shared_ptr<DeviceModel> device(const std::string& id, int64_t platform, bool online) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->alias = id;
    d->platform = platform;
    d->status.wrappedValue = online ? DeviceStatus::connected : DeviceStatus::disconnected;
    return d;
}

// Builds the stored form of the control times, device id to time, both as text. The values stay
// text so that a case can also hold one that is not a number.
PreferenceValue times(std::map<std::string, std::string> entries) {
    PreferenceValue::Dictionary dictionary;
    for (auto& [key, value] : entries)
        dictionary[key] = PreferenceValue(value);
    return PreferenceValue(dictionary);
}

TEST(SpiltHomeDefaultDevice, ChoosesAsTheHomeWindowShouldForEachList) {
    const auto winA = device("win-a", 1, true);
    const auto winB = device("win-b", 1, true);
    const auto offline = device("win-off", 1, false);
    const auto offline2 = device("win-off-2", 1, false);
    const auto phone = device("phone", 2, true);
    const auto mac = device("mac", 4, true);
    const auto tv = device("tv", 5, false);
    const auto unknownPlatform = device("other", 9, true);
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<DeviceModel>> list;
        std::optional<PreferenceValue> userControlTime;
        std::shared_ptr<DeviceModel> expected;
    };
    // Devices on platforms 2 to 5 are left out, and any other code used here counts as a
    // candidate. Online candidates go before offline ones. Among several of equal standing the
    // largest control time wins, and without a usable time the first in the list does. In the
    // unparsable case "12x" must not be read as 12, or win-a would beat the 5 of win-b. The long
    // time in the third case does not fit into 32 bits.
    const Case cases[] = {
        {"no devices", {}, std::nullopt, nullptr},
        {"platforms 2 to 5 only", {phone, device("iphone", 3, true), mac, tv}, std::nullopt, nullptr},
        {"second online one controlled last", {winA, winB}, times({{"win-b", "1767225600000"}}), winB},
        {"no control times: the first", {winA, winB}, std::nullopt, winA},
        {"control times of other devices only", {winA, winB}, times({{"gone", "99"}}), winA},
        {"one offline Windows alone", {phone, offline}, std::nullopt, offline},
        {"one online candidate beats a later control time", {offline, winB}, times({{"win-off", "9"}}), winB},
        {"unparsable value skipped", {winA, winB}, times({{"win-a", "12x"}, {"win-b", "5"}}), winB},
        {"zero does not count", {winA, winB}, times({{"win-b", "0"}}), winA},
        {"not text to text: the first", {winA, winB}, PreferenceValue(PreferenceValue::Dictionary{{"win-b", 7}}), winA},
        {"not a dictionary: the first", {winA, winB}, PreferenceValue("win-b"), winA},
        {"among offline ones by control time", {offline, offline2}, times({{"win-off-2", "3"}}), offline2},
        {"other platform codes count as Windows", {phone, unknownPlatform}, std::nullopt, unknownPlatform},
    };
    // The pointers are compared, so the result must be the list's own object and not a copy of it.
    for (const auto& c : cases)
        EXPECT_EQ(SpiltHomeDeviceData::defaultDevice(c.list, c.userControlTime), c.expected) << c.name;
}

// The rooms as the store sees them, written down.
struct RoomWorld {
    std::set<std::string> rooms;
    std::set<std::string> liveDelegates;
    std::set<std::string> underControl;
    std::vector<std::string> calls;

    // The hooks refer to this object, so it must stay where it is while a store uses them. They
    // only answer from the sets and write down calls: switchTo does not add a room, and a case
    // keeps the rooms it was given.
    SpiltHomeDeviceData::Rooms hooks() {
        SpiltHomeDeviceData::Rooms r;
        r.hasRoom = [this](const std::string& id) { return rooms.count(id) > 0; };
        r.hasLiveDelegate = [this](const std::string& id) { return liveDelegates.count(id) > 0; };
        r.isUnderControl = [this](const std::string& id) { return underControl.count(id) > 0; };
        r.switchTo = [this](const std::string& id) { calls.push_back("switchTo " + id); };
        r.exitRoom = [this](const std::string& id, const std::string& reason) {
            calls.push_back("exit " + id + " " + reason);
        };
        // An empty id is written as "none", so clearing the selection would show up as a call of
        // its own.
        r.setCurrentSelectDeviceId = [this](const std::optional<std::string>& id) {
            calls.push_back("select " + id.value_or("none"));
        };
        return r;
    }
};

TEST(SpiltHomeRoomSwitch, TheRoomFollowsTheCurrentDeviceUnlessASessionHoldsIt) {
    struct Case {
        const char* name;
        std::set<std::string> rooms, live, control;
        std::vector<std::string> expected;
    };
    // The new device is always selected first, and its room is opened next unless it is under
    // control and already has one. The old room is left last, and only if it exists, has no live
    // delegate and is not under control. The expected lists fix this order as well as the calls.
    const Case cases[] = {
        {"new device without a room", {}, {}, {}, {"select new", "switchTo new"}},
        {"new device with a room, idle", {"new"}, {}, {}, {"select new", "switchTo new"}},
        {"new device under control keeps its room", {"new"}, {}, {"new"}, {"select new"}},
        {"old idle room is left", {"old"}, {}, {}, {"select new", "switchTo new", "exit old selectDeviceId change"}},
        {"old room with a live delegate stays", {"old"}, {"old"}, {}, {"select new", "switchTo new"}},
        {"old device under control stays", {"old"}, {}, {"old"}, {"select new", "switchTo new"}},
    };
    for (const auto& c : cases) {
        SpiltHomeDeviceData data;
        RoomWorld world{c.rooms, c.live, c.control, {}};
        data.setRooms(world.hooks());
        // Selecting the old device is only preparation. The calls it makes are cleared, so the
        // comparison sees the change from old to new alone.
        data.setCurrentSelectDevice(device("old", 1, true));
        world.calls.clear();
        data.setCurrentSelectDevice(device("new", 1, true));
        EXPECT_EQ(world.calls, c.expected) << c.name;
    }
}

TEST(SpiltHomeRoomSwitch, TheSameDeviceAgainOrNoDeviceTouchesNoRoom) {
    SpiltHomeDeviceData data;
    RoomWorld world;
    data.setRooms(world.hooks());
    data.setCurrentSelectDevice(device("a", 1, true));
    world.calls.clear();
    // Same id, other object and other status. The store must take over the new object, or it would
    // keep showing the old status, but for the rooms nothing has changed.
    auto sameIdNewObject = device("a", 1, false);
    data.setCurrentSelectDevice(sameIdNewObject);
    EXPECT_EQ(data.currentSelectDevice(), sameIdNewObject);
    // Clearing the device does not even write "select none".
    data.setCurrentSelectDevice(nullptr);
    EXPECT_TRUE(world.calls.empty());
}

// Keeps the device store, the room hooks and the open requests together for the tests of the list
// replies. Nothing is answered by itself: each refetch adds a resolver, and at(n) settles the
// request that was sent as number n, counted from 0 and separately for the two kinds of list.
class SpiltHomeDeviceListTest : public testing::Test {
protected:
    void SetUp() override {
        data.setRooms(world.hooks());
        SpiltHomeDeviceData::Requests requests;
        requests.deviceList = [this] {
            // The promise goes to the store and the resolver stays here, so the test decides when
            // the reply comes and whether it is a failure.
            auto [promise, resolver] = Promise<DevicesResponse>::pending();
            listResolvers.push_back(resolver);
            return promise;
        };
        requests.myDeviceList = [this] {
            auto [promise, resolver] = Promise<MyDeviceListResponse>::pending();
            myResolvers.push_back(resolver);
            return promise;
        };
        data.setRequests(requests);
        // One list takes the names of all four notifications, so their order relative to each
        // other can be checked too.
        for (const char* name : {NotificationName::homeDidGetDeviceListDidSuccessNotification,
                                 NotificationName::homeDidGetDeviceListDidFailNotification,
                                 NotificationName::homeUpdateCurrentDeviceNotification,
                                 NotificationName::homeDidGetMyDeviceListDidFailNotification})
            tokens.push_back(NotificationCenter::defaultCenter().observe(
                name, nullptr, nullptr, [this](const Notification& n) { posted.push_back(n.name); }));
    }

    // The reply names this computer apart from the bound devices. Its id is what the bound devices
    // later carry as localDeviceID.
    static DevicesResponse reply(std::vector<std::shared_ptr<DeviceModel>> bound) {
        DevicesResponse r;
        r.currentDevice = device("this-mac", 4, true);
        r.bindedDevices = std::move(bound);
        return r;
    }

    SpiltHomeDeviceData data;
    RoomWorld world;
    std::vector<Resolver<DevicesResponse>> listResolvers;
    std::vector<Resolver<MyDeviceListResponse>> myResolvers;
    std::vector<NotificationToken> tokens;
    std::vector<std::string> posted;
};

TEST_F(SpiltHomeDeviceListTest, ARefreshKeepsTheCurrentDeviceAsTheListsOwnObject) {
    std::optional<DeviceModel> thisComputer;
    // Copies the device out of the callback, and the empty optional shows when the callback was
    // never run.
    data.onCurrentDeviceInfo = [&](const DeviceModel& d) { thisComputer = d; };
    data.refetchRemoteDeviceList(false);
    listResolvers.at(0).fulfill(reply({device("win-a", 1, true), device("win-b", 1, false)}));
    testLoop().drain();
    ASSERT_TRUE(data.currentSelectDevice());
    // No device was current before, so the default rule chooses: win-a is the only one online.
    EXPECT_EQ(data.currentSelectDevice()->deviceID, "win-a");
    EXPECT_EQ(data.currentSelectDevice()->localDeviceID, "this-mac");
    EXPECT_EQ(data.getDeviceListData->bindedDevices[1]->localStatus, DeviceLocalStatus::offline);
    ASSERT_TRUE(thisComputer);
    EXPECT_EQ(thisComputer->deviceID, "this-mac");
    // The order matters here: the update of the current device is posted before the success of the
    // list.
    EXPECT_THAT(posted, ElementsAre(NotificationName::homeUpdateCurrentDeviceNotification,
                                    NotificationName::homeDidGetDeviceListDidSuccessNotification));

    // The next reply brings new objects: the current device becomes the new object of the same id.
    auto renewed = device("win-a", 1, true);
    data.refetchRemoteDeviceList(false);
    listResolvers.at(1).fulfill(reply({device("win-b", 1, true), renewed}));
    testLoop().drain();
    EXPECT_EQ(data.currentSelectDevice(), renewed);

    // Gone from the list: no current device, and no default until the next refresh.
    data.refetchRemoteDeviceList(false);
    listResolvers.at(2).fulfill(reply({device("win-b", 1, true)}));
    testLoop().drain();
    EXPECT_EQ(data.currentSelectDevice(), nullptr);
    data.refetchRemoteDeviceList(false);
    listResolvers.at(3).fulfill(reply({device("win-b", 1, true)}));
    testLoop().drain();
    // With no current device left over from before, this refresh applies the default rule again
    // and takes win-b.
    ASSERT_TRUE(data.currentSelectDevice());
    EXPECT_EQ(data.currentSelectDevice()->deviceID, "win-b");
}

TEST_F(SpiltHomeDeviceListTest, FailuresPostOnlyWhenAskedAndKeepTheStoredLists) {
    data.refetchRemoteDeviceList(false);
    listResolvers.at(0).fulfill(reply({device("win-a", 1, true)}));
    testLoop().drain();
    // The successful reply has posted its own notifications, which would hide what the failures
    // do.
    posted.clear();

    // The argument decides whether a failure is announced. With false both requests fail without a
    // notification.
    data.refetchRemoteDeviceList(false);
    listResolvers.at(1).reject(Error("Test", 1, "offline"));
    data.refetchMyAllDeviceList(false);
    myResolvers.at(0).reject(Error("Test", 1, "offline"));
    testLoop().drain();
    EXPECT_TRUE(posted.empty());

    data.refetchRemoteDeviceList(true);
    listResolvers.at(2).reject(Error("Test", 1, "offline"));
    data.refetchMyAllDeviceList(true);
    myResolvers.at(1).reject(Error("Test", 1, "offline"));
    testLoop().drain();
    EXPECT_THAT(posted, ElementsAre(NotificationName::homeDidGetDeviceListDidFailNotification,
                                    NotificationName::homeDidGetMyDeviceListDidFailNotification));
    // Two failed refreshes later, the list of the first reply is still there. A failure must not
    // empty the home.
    ASSERT_TRUE(data.getDeviceListData);
    EXPECT_EQ(data.getDeviceListData->bindedDevices.size(), 1u);
}

TEST_F(SpiltHomeDeviceListTest, SignOutClearsTheStoreAndDropsRepliesOfTheOldAccount) {
    data.refetchRemoteDeviceList(false);
    listResolvers.at(0).fulfill(reply({device("win-a", 1, true)}));
    testLoop().drain();
    EXPECT_TRUE(data.hasReportedDeviceListNewUI);
    // This request is left open across the sign-out, so that its reply arrives for an account that
    // is no longer signed in.
    data.refetchRemoteDeviceList(false);
    world.calls.clear();

    NotificationCenter::defaultCenter().post(NotificationName::didLogOutNotification);
    // Checked without draining, because the store must be empty as soon as the post returns.
    EXPECT_EQ(data.currentSelectDevice(), nullptr);
    EXPECT_FALSE(data.getDeviceListData);
    EXPECT_FALSE(data.hasReportedDeviceListNewUI);

    // Without a check this reply would fill the store again with the old account's devices and
    // select win-a. No list and no room call may come from it, and clearing the store has made no
    // room call either.
    listResolvers.at(1).fulfill(reply({device("win-a", 1, true)}));
    testLoop().drain();
    EXPECT_FALSE(data.getDeviceListData);
    EXPECT_TRUE(world.calls.empty());
}

TEST(SpiltHomeFreeDevice, ADeviceIsBusyWhenItIsThisComputerHasControllersOrControlsAnother) {
    SpiltHomeDeviceData data;
    auto free = device("free", 1, true);
    // No list is stored yet, so only the device's own fields can count.
    EXPECT_TRUE(data.isDeviceFree(*free));
    auto self = device("self", 4, true);
    self->isCurrent = true;
    EXPECT_FALSE(data.isDeviceFree(*self));
    auto held = device("held", 1, true);
    // The participant is the device "free". That makes held busy because it has a controller, and
    // it prepares the last check.
    held->participantsInfo.push_back(ParticipantsInfo{.deviceId = "free"});
    EXPECT_FALSE(data.isDeviceFree(*held));

    // Once held is in a stored list, the store can see that "free" is controlling it, and so
    // "free" is busy too although its own fields have not changed. The device is put among the TV
    // devices, so the search has to reach that group as well.
    MyDeviceListResponse grouped;
    grouped.tvDevices.push_back(held);
    data.applyMyDeviceList(grouped);
    EXPECT_FALSE(data.isDeviceFree(*free));
}

} // namespace
