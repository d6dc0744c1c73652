// Wake-on-LAN end to end on loopback: DevService, its signalling broker, the engine stand-in carrying this
// computer's home connection, the push actions and the manager's real datagrams.

#include "Common/Common/DeviceInfo.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Tools/WakeOnLanManager.h"
#include "DevService/DevServiceSignaling.h"
#include "Module/NowDevice/ViewModel/WakeOnLanCountdown.h"
#include "Module/NowDevice/ViewModel/WakeOnLanReqModel.h"
#include "Module/Room/HomePushActions.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionViewModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/fake/FakeNetworkInterfaces.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/WakeOnLan/WakeOnLanLoopbackFixture.h"
#include "tests/support/UdpReceiver.h"

#include <gmock/gmock.h>
#include <rapidjson/document.h>

namespace {

using testing::ElementsAre;

// Adds views of what DevService holds: the recorded requests for one path, in their recorded
// order, and the current entry of one device.
class WakeOnLanLoopbackTest : public WakeOnLanLoopbackFixture {
protected:
    std::vector<DevServiceRecordedRequest> requestsTo(const std::string& path) const {
        std::vector<DevServiceRecordedRequest> found;
        for (const auto& request : sharedDevService().hook().requests())
            if (request.path == path)
                found.push_back(request);
        return found;
    }
    // The id must belong to a device of the account. The entry is returned by value, so a caller
    // that waits for a change has to ask again.
    DevServiceDevice accountDevice(const std::string& id) const {
        auto account = sharedDevService().hook().account();
        return *account.device(id);
    }
};

TEST_F(WakeOnLanLoopbackTest, TheReportCarriesTheQualifyingInterfaceAndIsStoredOnTheReporter) {
    // Three candidates, of which one qualifies: lo is a loopback interface, eth0 is up but not
    // running, and wlan0 is up, running and has both a hardware and an IPv4 address.
    auto interfaces = std::make_shared<FakeNetworkInterfaces>();
    const unsigned up = FakeNetworkInterfaces::kUpRunning;
    interfaces->addIPv4("lo", up | IFF_LOOPBACK, "127.0.0.1", "255.0.0.0");
    interfaces->addLink("eth0", IFF_UP, {0x02, 0x11, 0x22, 0x33, 0x44, 0x55});
    interfaces->addIPv4("eth0", IFF_UP, "10.0.0.5", "255.0.0.0");
    interfaces->addLink("wlan0", up, {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F});
    interfaces->addIPv4("wlan0", up, "192.168.1.20", "255.255.255.0");
    // Forgets the requests made during SetUp, so the count below covers only this test.
    sharedDevService().hook().clearRequests();

    // A manager without interfaces has nothing to report. It goes first, and the single post
    // expected below shows that it sent none.
    WakeOnLanManager(std::make_shared<FakeNetworkInterfaces>(), {}).uploadNetworkInfoForWakeOnLan();
    WakeOnLanManager(interfaces, {}).uploadNetworkInfoForWakeOnLan();
    const std::string path = "/api/v1/device/wake_on_lan/info";
    // Three entries are the address, the mask and the hardware address, so the wait ends when the
    // whole report is stored.
    ASSERT_TRUE(waitFor([&] { return accountDevice(kSelf).network.size() == 3; }));

    const auto posts = requestsTo(path);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    rapidjson::Document body;
    body.Parse(posts[0].body.c_str());
    ASSERT_TRUE(body.IsObject());
    EXPECT_STREQ(body["inner_ip"].GetString(), "192.168.1.20");
    EXPECT_STREQ(body["subnet_mask"].GetString(), "255.255.255.0");
    // The bytes are written as lower-case pairs joined by colons: 0x0A becomes "0a", with its
    // leading zero kept.
    EXPECT_STREQ(body["mac"].GetString(), "0a:1b:2c:3d:4e:5f");
    EXPECT_EQ(accountDevice(kSelf).network,
              (std::map<std::string, std::string>{
                  {"inner_ip", "192.168.1.20"}, {"mac", "0a:1b:2c:3d:4e:5f"}, {"subnet_mask", "255.255.255.0"}}));
}

TEST_F(WakeOnLanLoopbackTest, AnAcceptedWakeRequestEndsAsMagicPacketsAndARefusedOneSendsNothing) {
    // Receivers for two ports on the limited address (127.0.0.1 here) and on the target's own address.
    std::vector<std::unique_ptr<UdpReceiver>> limited, directed;
    // Each round binds one port number on both addresses, so two rounds give two ports and four
    // receivers.
    for (int i = 0; i < 2; ++i) {
        auto [one, two] = UdpReceiver::samePort("127.0.0.1", kTVAddress);
        ASSERT_TRUE(one);
        limited.push_back(std::move(one));
        directed.push_back(std::move(two));
    }
    // Port 0 stands ahead of the two real ports, and both of those must still get their packet. No
    // interfaces are passed, as this test only sends.
    auto manager = std::make_shared<WakeOnLanManager>(
        nullptr, WakeOnLanManager::Options{.limitedBroadcastAddress = "127.0.0.1",
                                           .ports = {0, limited[0]->port(), limited[1]->port()}});
    // The handler owns a share of the manager and so keeps it alive until the actions are reset.
    // It is installed before the home connection opens, so that no push can arrive without it.
    HomePushActions::shared().sendMagicPacketToBroadcast = [manager](const std::string& ip, const std::string& mask,
                                                                     const std::string& mac) {
        manager->sendMagicPacketToBroadcast(ip, mask, mac);
    };
    connectHome();

    // A device that cannot be woken: the service refuses with its "no assisting device" code and pushes nothing.
    const Error refused = expectError<DataResponse<WakeOnLanReqModel>>(API::wakeOnLanReq("dev-win-02"));
    // The refusal is checked in both forms, the failure type and the state string derived from it.
    EXPECT_EQ(WakeOnLanCountdown::failureType(refused), WakeOnLanResultType::noDeviceError);
    EXPECT_EQ(WakeOnLanCountdown::failureState(WakeOnLanCountdown::failureType(refused)), "1");

    const auto accepted = expectValue<DataResponse<WakeOnLanReqModel>>(API::wakeOnLanReq(kTV));
    EXPECT_EQ(accepted.data.isRouterWol, false);
    // A missing count is read as 0 and fails, so the service must name at least one assisting
    // device.
    EXPECT_GE(accepted.data.assistCount.value_or(0), 1);

    const auto all = [&] {
        // The empty call takes its turn behind sends already on the manager's queue, so these are
        // out before the receivers are looked at.
        manager->queue().sync([] {});
        for (auto* group : {&limited, &directed})
            for (auto& receiver : *group)
                if (receiver->datagrams().empty())
                    return false;
        return true;
    };
    // Done when all four receivers hold something. The check after it asks for exactly one
    // datagram each, so a repeated packet fails as well as one for another address.
    ASSERT_TRUE(waitFor(all));
    // The pushes of one room arrive in order, so the refused request would have come first.
    for (auto* group : {&limited, &directed})
        for (auto& receiver : *group)
            EXPECT_THAT(receiver->datagrams(), ElementsAre(magicPacket(tvMac())));
}

TEST_F(WakeOnLanLoopbackTest, TheTrackingTaskSeesTheWokenDeviceOnlineAtTheNextListRefresh) {
    std::vector<std::string> events;
    // Keeps two kinds of event and drops the rest, so the counts below are not disturbed by other
    // reports.
    StatisticsEvent::setReportObserver([&](std::string_view id, const std::vector<StatisticsParam>& params) {
        if (id != "click_device_boot_send" && id != "control_boot_online_time")
            return;
        std::string line(id);
        // Each event becomes one line, the id followed by key=value pairs, so a test can compare
        // its beginning or the whole.
        for (const auto& p : params)
            line += " " + p.key.rawValue + "=" + p.value.description();
        events.push_back(line);
    });
    auto& data = SpiltHomeDeviceData::shared();
    // The device list has to be loaded before the wake-up is recorded, since the later refresh is
    // what reveals the change.
    data.refetchRemoteDeviceList(false);
    ASSERT_TRUE(waitFor([&] { return data.getDeviceListData.has_value(); }));

    const auto accepted = expectValue<DataResponse<WakeOnLanReqModel>>(API::wakeOnLanReq(kTV));
    auto tv = std::make_shared<DeviceModel>();
    tv->deviceID = kTV;
    // The record starts at the manual clock's present time, the point from which the online time
    // is later counted.
    data.updateWakeOnLanRecord(tv, testLoop().manualClock().wallTime(), accepted.data);
    // Moves the manual clock on by 130 without really waiting. The device is still offline, so
    // state 4 is the only event so far.
    testLoop().advance(130);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0], testing::StartsWith("click_device_boot_send state_string=4 "));

    // Changing the status at the service reports nothing by itself; the refetch that follows
    // brings it to the tracking task.
    ASSERT_TRUE(sharedDevService().hook().setDeviceStatus(kTV, "CONNECTED"));
    data.refetchRemoteDeviceList(false);
    // One event from before and three from the refresh make four.
    ASSERT_TRUE(waitFor([&] { return events.size() == 4; }));
    EXPECT_THAT(events[1], testing::StartsWith("click_device_boot_send state_string=5 "));
    EXPECT_THAT(events[2], testing::StartsWith("click_device_boot_send state_string=7 "));
    // The 130 is the time the clock was advanced between the record and the refresh.
    EXPECT_EQ(events[3], "control_boot_online_time content_string=130 type_bool=false");
    // Once the device is seen online its record is dropped, which ends the tracking.
    EXPECT_FALSE(data.wakeOnLanData.contains(kTV));
}

} // namespace
