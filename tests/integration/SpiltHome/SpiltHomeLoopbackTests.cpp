// The home window's connection against the engine stand-in and DevService with its signalling broker, on loopback.

#include "Bridge/StreamerManager.h"
#include "DevService/Broker/SignalBroker.h"
#include "DevService/DevServiceSignaling.h"
#include "Module/Room/HomePushActions.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "tests/integration/APITestSupport.h"

#include <gmock/gmock.h>

namespace {

class SpiltHomeLoopbackTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        HomePushActions::shared() = {};
        SpiltHomeDeviceData::shared().clearData();
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
    }
    void TearDown() override {
        if (home && home->homeConnectViewModel())
            home->homeConnectViewModel()->closeAll();
        home.reset();
        testLoop().drain();
        SpiltHomeDeviceData::shared().clearData();
        APIIntegrationTest::TearDown();
    }

    static bool waitFor(const std::function<bool()>& predicate) {
        return testLoop().runUntil(predicate, std::chrono::seconds(10));
    }
    static size_t requestsTo(const std::string& path) {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
    static std::optional<std::string> ownDeviceId() {
        for (const auto& request : sharedDevService().hook().requests()) {
            if (request.path != "/api/v1/room/create")
                continue;
            // The room is this computer's own: its device id (none in a test process) names it.
            auto header = request.headers.find("x-param-device-id");
            return header == request.headers.end() ? std::string() : header->second;
        }
        return std::nullopt;
    }

    std::shared_ptr<SpiltHomeViewController> home;
};

TEST_F(SpiltHomeLoopbackTest, TheConnectionComesUpAndADeviceChangeReloadsBothListsOnce) {
    home = std::make_shared<SpiltHomeViewController>();
    (void)home->view();
    ASSERT_TRUE(waitFor(
        [&] { return home->homeConnectViewModel()->connectionState.value() == SpiltHomeConnectionState::normal; }));

    // The room's creation asked the home to refresh and the sidebar fetched the list when it loaded: both list
    // requests must have arrived before the count is reset, or a late one is taken for the push's.
    const std::string list = "/api/v1/device/list";
    const std::string grouped = "/api/v1/device/groups/of/my";
    ASSERT_TRUE(waitFor([&] { return requestsTo(list) == 2 && requestsTo(grouped) == 1; }));
    ASSERT_TRUE(waitFor([&] { return SpiltHomeDeviceData::shared().getDeviceListData.has_value(); }));
    ASSERT_TRUE(SpiltHomeDeviceData::shared().currentSelectDevice());
    EXPECT_EQ(SpiltHomeDeviceData::shared().currentSelectDevice()->alias, "Studio PC");

    const auto self = ownDeviceId();
    ASSERT_TRUE(self);
    sharedDevService().hook().clearRequests();
    const std::string changed = R"({"type":"device_info_changed","data":{"device_id":"dev-win-01"}})";
    ASSERT_EQ(DevServiceSignaling::broker()->push(*self, SignalBroker::Role::controlled, changed), 1u);
    ASSERT_TRUE(waitFor([&] { return requestsTo(list) == 1 && requestsTo(grouped) == 1; }));
    // Nothing further follows from the one push.
    testLoop().runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(requestsTo(list), 1u);
    EXPECT_EQ(requestsTo(grouped), 1u);
}

} // namespace
