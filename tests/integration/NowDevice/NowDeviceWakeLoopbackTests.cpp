// The device page's wake-up end to end on loopback: the page's model asks DevService, the service pushes to this
// computer's home connection through the broker, the push becomes real datagrams at loopback receivers, and the
// card counts down on the manual clock; a refusal of the service ends as the "no device" alert's kind.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Tools/WakeOnLanManager.h"
#include "Module/NowDevice/ViewModel/NowDeviceViewModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "tests/integration/WakeOnLan/WakeOnLanLoopbackFixture.h"
#include "tests/support/UdpReceiver.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Builds a device that counts as offline in both places the model can look, the wrapped remote
// status and the local status. Only the id and the wake-up support differ between the tests.
std::shared_ptr<DeviceModel> offline(const std::string& id, bool supportWOL) {
    auto device = std::make_shared<DeviceModel>();
    device->deviceID = id;
    device->status.wrappedValue = DeviceStatus::disconnected;
    device->localStatus = DeviceLocalStatus::offline;
    device->supportWOL = supportWOL;
    return device;
}

class NowDeviceWakeLoopbackTest : public WakeOnLanLoopbackFixture {
protected:
    void SetUp() override {
        WakeOnLanLoopbackFixture::SetUp();
        // Keeps one event id and flattens its parameters into a single line, so a test compares a
        // whole report as text: one parameter state_string with value 1 becomes
        // "click_device_boot_send state_string=1".
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            if (id != "click_device_boot_send")
                return;
            std::string line(id);
            for (const auto& p : params)
                line += " " + p.key.rawValue + "=" + p.value.description();
            reports.push_back(line);
        });
    }
    void TearDown() override {
        // The model's callbacks write into this fixture's vectors, so the fixture lets go of the
        // model before the base takes the rest down.
        model.reset();
        WakeOnLanLoopbackFixture::TearDown();
    }
    void makeModel() {
        model = NowDeviceViewModel::make(NowDeviceViewModel::programServices(), HomeDeviceWindows{});
        model->wakeOnLanCountdownResult = [this](const std::string& text) { texts.push_back(text); };
        model->wakeOnLanResult = [this](WakeOnLanResultType type, const std::optional<Error>&) {
            results.push_back(type);
        };
    }
    // Hands over the collected texts and leaves the vector empty, so each expectation sees only
    // what arrived since the previous call.
    std::vector<std::string> takeTexts() { return std::exchange(texts, {}); }

    std::shared_ptr<NowDeviceViewModel> model;
    std::vector<std::string> texts;
    std::vector<WakeOnLanResultType> results;
    std::vector<std::string> reports;
};

TEST_F(NowDeviceWakeLoopbackTest, WakingTheOfflineDeviceSendsThePacketsAndCountsDownToTheFailureNotice) {
    std::vector<std::unique_ptr<UdpReceiver>> limited, directed;
    for (int i = 0; i < 2; ++i) {
        auto [one, two] = UdpReceiver::samePort("127.0.0.1", kTVAddress);
        ASSERT_TRUE(one);
        limited.push_back(std::move(one));
        directed.push_back(std::move(two));
    }
    // Loopback stands in for the limited broadcast address, and both receiver ports are in the
    // list, so a single wake-up can reach all four receivers.
    auto manager = std::make_shared<WakeOnLanManager>(
        nullptr, WakeOnLanManager::Options{.limitedBroadcastAddress = "127.0.0.1",
                                           .ports = {0, limited[0]->port(), limited[1]->port()}});
    // The handler holds the manager by shared pointer, so the manager lives for as long as the
    // handler is installed.
    HomePushActions::shared().sendMagicPacketToBroadcast = [manager](const std::string& ip, const std::string& mask,
                                                                     const std::string& mac) {
        manager->sendMagicPacketToBroadcast(ip, mask, mac);
    };
    // The push travels over the home connection, so that connection is opened before the wake-up
    // is asked for.
    connectHome();
    makeModel();
    model->reloadDevice(offline(kTV, true));

    model->wakeOnLanCurrentDevice();
    ASSERT_TRUE(waitFor([&] { return !texts.empty(); }));
    EXPECT_THAT(takeTexts(), ElementsAre("01:59", "CMD"));
    EXPECT_THAT(results, ElementsAre(WakeOnLanResultType::success));
    EXPECT_TRUE(SpiltHomeDeviceData::shared().wakeOnLanData.count(kTV));
    // Passes an empty block through the manager's queue before looking, then is true only once
    // none of the four receivers is empty. One datagram at one port is not enough.
    const auto all = [&] {
        manager->queue().sync([] {});
        for (auto* group : {&limited, &directed})
            for (auto& receiver : *group)
                if (receiver->datagrams().empty())
                    return false;
        return true;
    };
    ASSERT_TRUE(waitFor(all));
    // Exactly one packet is expected at each receiver, so a second copy that has arrived by now
    // fails as well as a wrong one.
    for (auto* group : {&limited, &directed})
        for (auto& receiver : *group)
            EXPECT_THAT(receiver->datagrams(), ElementsAre(magicPacket(tvMac())));

    // The countdown starts at 01:59, which is 119 seconds. One second gives 01:58, another 117
    // bring it to 00:01, and the last one gives 00:00 followed by the empty text that clears the
    // card.
    testLoop().advance(1);
    EXPECT_THAT(takeTexts(), ElementsAre("01:58"));
    testLoop().advance(117);
    EXPECT_EQ(takeTexts().back(), "00:01");
    testLoop().advance(1);
    const auto last = takeTexts();
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(last.front(), "00:00");
    EXPECT_EQ(last.back(), "");
    EXPECT_EQ(model->topZoneDisplayTpe, NowDeviceHomeHeaderType::wakeOnFail);
}

TEST_F(NowDeviceWakeLoopbackTest, ADeviceNothingCanWakeIsRefusedAsNoDeviceAndTheCardClearsASecondLater) {
    makeModel();
    // The device claims wake-up support, so the request is not held back for a missing flag and
    // the refusal is the service's answer.
    model->reloadDevice(offline("dev-win-02", true));
    model->wakeOnLanCurrentDevice();
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
    EXPECT_THAT(results, ElementsAre(WakeOnLanResultType::noDeviceError));
    EXPECT_THAT(reports, ElementsAre("click_device_boot_send state_string=1"));
    // At the refusal no countdown text has been sent. The empty text that clears the card comes
    // only after the manual clock moves one second.
    EXPECT_TRUE(texts.empty());
    testLoop().advance(1);
    EXPECT_THAT(takeTexts(), ElementsAre(""));
    EXPECT_FALSE(model->isCountingDown());
}

} // namespace
