// The wake-on-LAN manager: interface records from raw entries, the upload's choice, broadcast addresses, magic
// packets, and real datagrams to receivers on loopback.

#include "Common/Storage/Network/API.h"
#include "Common/Tools/WakeOnLanManager.h"
#include "Platform/fake/FakeNetworkInterfaces.h"
#include "tests/Common/Storage/LogCapture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UdpReceiver.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

const std::vector<uint8_t> kMac{0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};

std::vector<uint8_t> expectedPacket(const std::vector<uint8_t>& mac) {
    std::vector<uint8_t> packet(6, 0xFF);
    for (int i = 0; i < 16; ++i)
        packet.insert(packet.end(), mac.begin(), mac.end());
    return packet;
}

std::shared_ptr<FakeNetworkInterfaces> sampleInterfaces() {
    auto fake = std::make_shared<FakeNetworkInterfaces>();
    const unsigned up = FakeNetworkInterfaces::kUpRunning;
    fake->addLink("lo", up | IFF_LOOPBACK, {0, 0, 0, 0, 0, 0});
    fake->addIPv4("lo", up | IFF_LOOPBACK, "127.0.0.1", "255.0.0.0");
    fake->addLink("eth0", IFF_UP, {0x02, 0x11, 0x22, 0x33, 0x44, 0x55});
    fake->addIPv4("eth0", IFF_UP, "10.0.0.5", "255.0.0.0");
    fake->addLink("wlan0", up, {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F});
    fake->addIPv4("wlan0", up, "192.168.1.20", "255.255.255.0");
    return fake;
}

struct RecordedUploads {
    std::vector<API> requests;
    WakeOnLanManager::UploadRequest seam() {
        return [this](const API& target) {
            requests.push_back(target);
            return Promise<BaseResponse>::fulfilled(BaseResponse{});
        };
    }
};

std::string parameter(const API& api, const std::string& key) {
    const auto task = api.task();
    auto found = task.parameters.find(key);
    const std::string* text = found == task.parameters.end() ? nullptr : found->second.string();
    return text ? *text : "<absent>";
}

TEST(WakeOnLanManagerTest, RecordsComeFromIPv4EntriesOfInterfacesThatAreUpRunningAndNotLoopback) {
    auto fake = sampleInterfaces();
    const unsigned up = FakeNetworkInterfaces::kUpRunning;
    fake->addIPv4("wlan0", up, "192.168.7.9", "");
    fake->addIPv6("wlan0", up, "fe80::1");
    fake->addBare("wlan0", up);
    // A tunnel has no six-byte hardware address; a later link entry of a name replaces the earlier one.
    fake->addLink("tun0", up, {});
    fake->addIPv4("tun0", up, "10.8.0.2", "255.255.255.255");
    fake->addLink("wlan0", up, {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x60});
    const WakeOnLanManager manager(fake, {});

    EXPECT_THAT(manager.getNetworkInterfaces(),
                ElementsAre(NetworkInterfaceInfo{"wlan0", "192.168.1.20", "255.255.255.0", "0a:1b:2c:3d:4e:60"},
                            NetworkInterfaceInfo{"wlan0", "192.168.7.9", "", "0a:1b:2c:3d:4e:60"},
                            NetworkInterfaceInfo{"tun0", "10.8.0.2", "255.255.255.255", ""}));
}

TEST(WakeOnLanManagerTest, TheUploadSendsTheChosenInterfaceOnceAndNothingWithoutOne) {
    struct Case {
        const char* name;
        std::optional<std::string> defaultRoute;
        bool secondInterface;
        std::optional<std::string> uploadedIP;
    };
    const Case cases[] = {
        {"only wlan0 qualifies", std::nullopt, false, "192.168.1.20"},
        {"first record without a default route", std::nullopt, true, "192.168.1.20"},
        {"the default route's interface wins", "eth1", true, "172.16.0.9"},
        {"a default route over a skipped interface", "eth0", true, "192.168.1.20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fake = sampleInterfaces();
        fake->defaultRoute = c.defaultRoute;
        if (c.secondInterface) {
            fake->addLink("eth1", FakeNetworkInterfaces::kUpRunning, {1, 2, 3, 4, 5, 6});
            fake->addIPv4("eth1", FakeNetworkInterfaces::kUpRunning, "172.16.0.9", "255.255.0.0");
        }
        RecordedUploads uploads;
        WakeOnLanManager manager(fake, {.upload = uploads.seam()});
        manager.uploadNetworkInfoForWakeOnLan();
        ASSERT_EQ(uploads.requests.size(), 1u);
        const API& sent = uploads.requests.front();
        EXPECT_EQ(sent.kind(), API::Case::wakeOnLanInfo);
        EXPECT_EQ(parameter(sent, "inner_ip"), *c.uploadedIP);
    }

    auto wlan = sampleInterfaces();
    RecordedUploads uploads;
    WakeOnLanManager(wlan, {.upload = uploads.seam()}).uploadNetworkInfoForWakeOnLan();
    ASSERT_EQ(uploads.requests.size(), 1u);
    EXPECT_EQ(parameter(uploads.requests[0], "subnet_mask"), "255.255.255.0");
    EXPECT_EQ(parameter(uploads.requests[0], "mac"), "0a:1b:2c:3d:4e:5f");

    for (bool unreadable : {false, true}) {
        auto none = std::make_shared<FakeNetworkInterfaces>();
        none->addIPv4("lo", FakeNetworkInterfaces::kUpRunning | IFF_LOOPBACK, "127.0.0.1", "255.0.0.0");
        if (unreadable)
            none->entries.reset();
        RecordedUploads nothing;
        WakeOnLanManager(none, {.upload = nothing.seam()}).uploadNetworkInfoForWakeOnLan();
        EXPECT_TRUE(nothing.requests.empty());
    }
}

TEST(WakeOnLanManagerTest, DirectedBroadcastAddresses) {
    struct Case {
        const char* address;
        const char* mask;
        std::optional<std::string> broadcast;
    };
    const Case cases[] = {
        {"192.168.1.20", "255.255.255.0", "192.168.1.255"},
        {"10.1.2.3", "255.255.0.0", "10.1.255.255"},
        {"192.168.1.20", "0.0.0.0", "255.255.255.255"},
        {"127.0.0.2", "255.255.255.255", "127.0.0.2"},
        {"192.168.001.020", "255.255.255.000", "192.168.1.255"},
        {"192.168..1.20", "255.255.255.0", "192.168.1.255"},
        {"192.168.1.20", "255.255.255", std::nullopt},
        {"192.168.1.300", "255.255.255.0", std::nullopt},
        {"192.168.1.-1", "255.255.255.0", std::nullopt},
        {"192.168.1.x", "255.255.255.0", std::nullopt},
        {"1.2.3.4.5", "255.255.255.0", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WakeOnLanManager::calculateBroadcastAddress(c.address, c.mask), c.broadcast)
            << c.address << " / " << c.mask;
}

TEST(WakeOnLanManagerTest, MagicPacketsNeedSixOneByteGroups) {
    EXPECT_EQ(WakeOnLanManager::createMagicPacket("aa:bb:cc:dd:ee:ff"), expectedPacket(kMac));
    EXPECT_EQ(WakeOnLanManager::createMagicPacket("AA:BB:CC:DD:EE:FF"), expectedPacket(kMac));
    EXPECT_EQ(WakeOnLanManager::createMagicPacket("aa-bb-cc-dd-ee-ff"), expectedPacket(kMac));
    EXPECT_EQ(WakeOnLanManager::createMagicPacket("a:b:c:d:e:f"), expectedPacket({0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f}));
    EXPECT_EQ(WakeOnLanManager::createMagicPacket("aa:bb:cc:dd:ee:ff")->size(), 102u);
    for (const char* bad : {"", "aa:bb:cc:dd:ee", "aa:bb:cc:dd:ee:ff:00", "aa:bb:cc:dd:ee:fg", "aa:bb:cc:dd:ee:100",
                            "aabbccddeeff", "aa.bb.cc.dd.ee.ff", "+a:bb:cc:dd:ee:ff"})
        EXPECT_EQ(WakeOnLanManager::createMagicPacket(bad), std::nullopt) << bad;
}

// Two ports (after the refused port 0), each with a receiver on 127.0.0.1 and on 127.0.0.2, and a manager whose
// limited-broadcast address is 127.0.0.1.
class WakeOnLanSendTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            auto [one, two] = UdpReceiver::samePort("127.0.0.1", "127.0.0.2");
            ASSERT_TRUE(one);
            first.push_back(std::move(one));
            second.push_back(std::move(two));
        }
        manager = std::make_unique<WakeOnLanManager>(
            nullptr, WakeOnLanManager::Options{.limitedBroadcastAddress = "127.0.0.1",
                                               .ports = {0, first[0]->port(), first[1]->port()}});
    }

    LogCapture log;
    std::vector<std::unique_ptr<UdpReceiver>> first;
    std::vector<std::unique_ptr<UdpReceiver>> second;
    std::unique_ptr<WakeOnLanManager> manager;
};

TEST_F(WakeOnLanSendTest, EachPortGetsOnePacketOnTheLimitedThenTheDirectedAddressAndPortZeroFailsAlone) {
    manager->sendMagicPacketToBroadcast("127.0.0.2", "255.255.255.255", "aa:bb:cc:dd:ee:ff");
    manager->queue().sync([] {});

    for (int i = 0; i < 2; ++i) {
        EXPECT_THAT(first[i]->datagrams(), ElementsAre(expectedPacket(kMac)));
        EXPECT_THAT(second[i]->datagrams(), ElementsAre(expectedPacket(kMac)));
    }
    const auto p1 = std::to_string(first[0]->port());
    const auto p2 = std::to_string(first[1]->port());
    EXPECT_THAT(log.matching("远程开机 - 发送UDP"),
                ElementsAre(testing::HasSubstr("发送UDP失败 Invalid argument (127.0.0.1:0)"),
                            "远程开机 - 发送UDP成功 127.0.0.1:" + p1, "远程开机 - 发送UDP成功 127.0.0.1:" + p2,
                            testing::HasSubstr("发送UDP失败 Invalid argument (127.0.0.2:0)"),
                            "远程开机 - 发送UDP成功 127.0.0.2:" + p1, "远程开机 - 发送UDP成功 127.0.0.2:" + p2));
    EXPECT_THAT(log.matching("远程开机-发送魔法包-"),
                ElementsAre("远程开机-发送魔法包- 127.0.0.2 255.255.255.255  aa:bb:cc:dd:ee:ff"));
}

TEST_F(WakeOnLanSendTest, WithoutADirectedBroadcastOnlyTheLimitedAddressIsSentToAndABadMacSendsNothing) {
    manager->sendMagicPacketToBroadcast("127.0.0.2", "255.255.255", "aa:bb:cc:dd:ee:ff");
    manager->sendMagicPacketToBroadcast("127.0.0.2", "255.255.255.255", "aa:bb:cc:dd:ee");
    manager->queue().sync([] {});

    for (int i = 0; i < 2; ++i) {
        EXPECT_THAT(first[i]->datagrams(), ElementsAre(expectedPacket(kMac)));
        EXPECT_TRUE(second[i]->datagrams().empty());
    }
    EXPECT_EQ(log.matching("not six hexadecimal bytes: aa:bb:cc:dd:ee").size(), 1u);
}

} // namespace
