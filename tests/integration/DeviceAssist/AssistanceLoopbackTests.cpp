// Assistance by device code against the engine stand-in, DevService with its broker and a simulated device.

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/DeviceAssist/Manager/AssistanceHistoryManager.h"
#include "Module/DeviceAssist/ViewModel/DeviceAssistViewModel.h"
#include "Platform/Keychain.h"
#include "Platform/Reachability.h"
#include "Platform/fake/FakeKeychain.h"
#include "Quarn/quarn.h"
#include "tests/integration/APITestSupport.h"

#include <gmock/gmock.h>

namespace {

constexpr char kDevice[] = "dev-win-01";
constexpr char kConnectId[] = "482913706";

class Page final : public DeviceAssistPage {
public:
    void setConnecting(bool connecting) override { events.push_back(connecting ? "spinner" : "idle"); }
    void historyDidChange(bool show) override { events.push_back(show ? "history shown" : "history hidden"); }
    std::vector<std::string> events;
};

class AssistanceLoopbackTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        Keychain::setShared(keychain);
        KeyValueStorageManager::resetSharedForTesting();
        Reachability::setProbe([] { return true; });
        StreamerManager::share().setVerboseLogHandler([](const std::string& line) { Log::verbose(line); });
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 160, 90, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));

        DeviceAssistEnvironment environment;
        environment.focusControlWindow = [this](const std::string& id) { return std::ranges::count(windows, id) > 0; };
        environment.openControlWindow = [this](const ConnectDeviceInput& input) { windows.push_back(*input.deviceId); };
        environment.showAlert = [this](const std::string& title, const std::string& message) {
            alerts.push_back(title + " | " + message);
        };
        environment.userId = [] { return std::optional<std::string>("10001"); };
        model = std::make_shared<DeviceAssistViewModel>(environment);
        model->containerController = page;
    }
    void TearDown() override {
        model.reset();
        ControllerRoomManager::shared().signOut();
        if (device)
            device->leave();
        testLoop().drain();
        StreamerManager::share().setVerboseLogHandler(nullptr);
        Reachability::setProbe(nullptr);
        Keychain::setShared(nullptr);
        KeyValueStorageManager::resetSharedForTesting();
        APIIntegrationTest::TearDown();
    }

    static bool waitFor(const std::function<bool()>& predicate) {
        return testLoop().runUntil(predicate, std::chrono::seconds(10));
    }
    static size_t joinsByCode() {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.path == "/api/v1/room/join/share/by_code" ? 1 : 0;
        return count;
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<Page> page = std::make_shared<Page>();
    std::shared_ptr<DeviceAssistViewModel> model;
    std::vector<std::string> windows;
    std::vector<std::string> alerts;
};

TEST_F(AssistanceLoopbackTest, TheRightCodeOpensOneWindowAndRemembersThePartner) {
    sharedDevService().hook().clearRequests();
    model->startAssistance(kConnectId, "K7Q2M9X4");
    ASSERT_TRUE(waitFor([&] { return !windows.empty(); }));
    EXPECT_EQ(joinsByCode(), 1u);
    EXPECT_EQ(windows, std::vector<std::string>{kConnectId});
    EXPECT_EQ(page->events.front(), "spinner");
    EXPECT_EQ(page->events.back(), "history shown");
    EXPECT_EQ(AssistanceHistoryManager::historyList("10001"), std::vector<std::string>{kConnectId});
    EXPECT_EQ(AssistanceHistoryManager::loadDeviceCodes().at(kConnectId), "K7Q2M9X4");
    EXPECT_TRUE(alerts.empty());

    // The open id only brings its window forward.
    model->startAssistance(kConnectId, "K7Q2M9X4");
    testLoop().drain();
    EXPECT_EQ(joinsByCode(), 1u);
    EXPECT_EQ(windows.size(), 1u);
}

TEST_F(AssistanceLoopbackTest, AWrongCodeShowsTheServiceMessage) {
    model->startAssistance(kConnectId, "0000AAAA");
    ASSERT_TRUE(waitFor([&] { return !alerts.empty(); }));
    EXPECT_EQ(alerts, std::vector<std::string>{"Notice | The pass code is incorrect。"});
    EXPECT_EQ(page->events, (std::vector<std::string>{"spinner", "idle"}));
    EXPECT_TRUE(windows.empty());
    EXPECT_FALSE(AssistanceHistoryManager::hasHistory("10001"));
}

TEST_F(AssistanceLoopbackTest, AnUnreachableServiceShowsTheNetworkTexts) {
    DevServiceFault fault;
    fault.kind = DevServiceFault::Kind::drop;
    fault.path = "/api/v1/room/join/share/by_code";
    sharedDevService().hook().addFault(fault);
    model->startAssistance(kConnectId, "K7Q2M9X4");
    ASSERT_TRUE(waitFor([&] { return !alerts.empty(); }));
    EXPECT_EQ(alerts, std::vector<std::string>{"Network Unavailable | Check your network connection and try again."});
    EXPECT_TRUE(windows.empty());
}

} // namespace
