/*
 * Puts this computer into the signed-in account as a connected device and clears the process-wide
 * state that wake-up handling uses, so each test begins from the same point. The home connection
 * is opened only by tests that call connectHome. TearDown closes it and drains the main loop
 * before it resets the push actions and device data, and the base class goes last.
 */
#pragma once

// The account of the wake-on-LAN loopback tests: this computer signed in next to the demo's devices, its home
// connection through DevService's broker, and the magic packet the demo's offline wake-on-LAN device answers to.

#include "Common/Common/DeviceInfo.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "DevService/DevServiceSignaling.h"
#include "Module/Room/HomePushActions.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionViewModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "tests/integration/APITestSupport.h"

#include <cstdint>
#include <vector>

class WakeOnLanLoopbackFixture : public APIIntegrationTest {
public:
    static constexpr const char* kSelf = "dev-mac-self";
    static constexpr const char* kTV = "dev-tv-01";
    // The demo's offline wake-on-LAN device reported these facts.
    static constexpr const char* kTVAddress = "127.0.0.3";
    static std::vector<uint8_t> tvMac() { return {0x02, 0x00, 0x5e, 0x10, 0x00, 0x05}; }

    // Six bytes of 0xFF and then the address sixteen times: a six-byte address gives 6 + 16 × 6 =
    // 102 bytes.
    static std::vector<uint8_t> magicPacket(const std::vector<uint8_t>& mac) {
        std::vector<uint8_t> packet(6, 0xFF);
        for (int i = 0; i < 16; ++i)
            packet.insert(packet.end(), mac.begin(), mac.end());
        return packet;
    }

protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        // The same id goes into the account entry below, so what this computer reports can be
        // found under kSelf.
        DeviceInfo::setDeviceID(kSelf);
        sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
            DevServiceDevice self;
            self.deviceId = kSelf;
            self.alias = "This Computer";
            self.status = "CONNECTED";
            self.platform = 4;
            self.versionName = "1.0.0";
            account.devices.push_back(self);
        });
        // Shared by the whole process, so it is reset here and again in TearDown; a handler set by
        // one test must not answer in the next.
        HomePushActions::shared() = {};
        SpiltHomeDeviceData::shared().clearData();
        // A fatal failure in SetUp keeps the test body from running without a broker.
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
    }
    void TearDown() override {
        // Null in tests that never called connectHome.
        if (connection)
            connection->closeAll();
        connection.reset();
        testLoop().drain();
        HomePushActions::shared() = {};
        SpiltHomeDeviceData::shared().clearData();
        DeviceInfo::setDeviceID(std::nullopt);
        StatisticsEvent::setReportObserver(nullptr);
        APIIntegrationTest::TearDown();
    }

    // Runs the main loop while it waits, for at most ten seconds, and returns false when the time
    // is up.
    static bool waitFor(const std::function<bool()>& predicate) {
        return testLoop().runUntil(predicate, std::chrono::seconds(10));
    }
    void connectHome() {
        connection = SpiltHomeConnectionViewModel::make();
        ASSERT_TRUE(waitFor([&] { return connection->connectionState.value() == SpiltHomeConnectionState::normal; }));
    }

    std::shared_ptr<SpiltHomeConnectionViewModel> connection;
};
