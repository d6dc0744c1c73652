// The home window's sidebar and sheets against DevService's demo account: the lists as the service orders them,
// a rename and a removal that come back to the open window as pushes, and a failed home connection's retry.

#include "DevService/Broker/SignalBroker.h"
#include "DevService/DevServiceSignaling.h"
#include "Module/DeviceInfo/DeviceInfoViewModel.h"
#include "Module/DeviceInfo/RenameDeviceViewModel.h"
#include "Module/Room/HomePushActions.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/SwitchDevice/View/SwitchDeviceView.h"
#include "Module/SwitchDevice/ViewController/SwitchDeviceViewController.h"
#include "tests/integration/APITestSupport.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Runs the home window's controller against a signed-in demo account and compares what its sidebar
// shows with the device list the service returned. Each test starts from a connected home with a
// filled list. Changes are made by requests through separate view models, and the sidebar is then
// watched until the service's push has updated it. Push actions and device data are shared by the
// whole process, so they are cleared before the home is built, and the data again after it is
// gone.
class HomeDeviceViewsLoopbackTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        HomePushActions::shared() = {};
        SpiltHomeDeviceData::shared().clearData();
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
        // The home is created after the shared state is reset, so whatever it registers or loads
        // there is kept.
        home = std::make_shared<SpiltHomeViewController>();
        (void)home->view();
        ASSERT_TRUE(waitFor([&] { return state() == SpiltHomeConnectionState::normal; }));
        // The all-devices row alone makes one, so more than one means that at least one device has
        // arrived.
        ASSERT_TRUE(waitFor([&] { return rows().size() > 1; }));
    }
    void TearDown() override {
        // The home is missing if the setup failed early, hence the checks. Connections close
        // first, and the loop is drained after the release so that work still queued runs before
        // the shared data is cleared.
        if (home && home->homeConnectViewModel())
            home->homeConnectViewModel()->closeAll();
        home.reset();
        testLoop().drain();
        SpiltHomeDeviceData::shared().clearData();
        APIIntegrationTest::TearDown();
    }

    static bool waitFor(const std::function<bool()>& predicate) {
        // Runs the loop while waiting, so replies and pushes get handled; false means the ten
        // seconds ran out.
        return testLoop().runUntil(predicate, std::chrono::seconds(10));
    }
    static size_t requestsTo(const std::string& method, const std::string& path) {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.method == method && request.path == path ? 1 : 0;
        return count;
    }
    [[nodiscard]] SpiltHomeConnectionState state() const {
        return home->homeConnectViewModel()->connectionState.value();
    }
    [[nodiscard]] SwitchDeviceViewController& sidebar() const {
        // Casting to a reference throws if the item is of another type, so a wrong sidebar cannot
        // pass unnoticed as null.
        return dynamic_cast<SwitchDeviceViewController&>(*home->switchItem());
    }
    // The own-devices section as shown: device names, then the all-devices row.
    [[nodiscard]] std::vector<std::string> rows() const {
        std::vector<std::string> names;
        const auto& sections = sidebar().switchDeviceView()->categoryModels();
        if (sections.empty())
            return names;
        for (const auto& row : sections.front()->childrens)
            names.push_back(row->device ? row->device->alias : "*all*");
        return names;
    }
    [[nodiscard]] static std::vector<std::string> serviceOrder() {
        std::vector<std::string> names;
        // The expected rows are built from the stored reply, so the tests need no fixed list of
        // the demo account's devices.
        for (const auto& device : SpiltHomeDeviceData::shared().getDeviceListData->bindedDevices)
            names.push_back(device->alias);
        names.push_back("*all*");
        return names;
    }

    std::shared_ptr<SpiltHomeViewController> home;
};

TEST_F(HomeDeviceViewsLoopbackTest, TheSidebarShowsTheOwnDevicesInReplyOrderThenAllDevicesThenAssistance) {
    EXPECT_EQ(rows(), serviceOrder());
    EXPECT_THAT(rows(), ::testing::Contains("Studio PC"));
    const auto& sections = sidebar().switchDeviceView()->categoryModels();
    // Must hold before the second section is read below.
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[1]->category, SwitchDeviceItemRootType::assistance);
    EXPECT_EQ(SpiltHomeDeviceData::shared().currentSelectDevice()->alias, "Studio PC");
}

TEST_F(HomeDeviceViewsLoopbackTest, ARenameAndARemovalReachTheOpenWindowByPush) {
    // The setup has already made requests; clearing them lets the exact counts below cover this
    // test alone.
    sharedDevService().hook().clearRequests();
    auto rename = std::make_shared<RenameDeviceViewModel>();
    bool renamed = false;
    rename->editDeviceNameFinishHandler = [&] { renamed = true; };
    rename->requestEditDeviceName("dev-win-01", "Studio Mac");
    ASSERT_TRUE(waitFor([&] { return renamed; }));
    // Nobody asked the window to reload: the push did.
    ASSERT_TRUE(waitFor([&] { return !rows().empty() && rows().front() == "Studio Mac"; }));
    EXPECT_EQ(requestsTo("PUT", "/api/v1/device/dev-win-01"), 1u);

    auto tv = std::make_shared<DeviceModel>();
    tv->deviceID = "dev-tv-01";
    auto info = DeviceInfoViewModel::make(tv, true);
    bool removed = false;
    info->deleteDeviceFinishHandler = [&] { removed = true; };
    info->requestDeleteDeviceName("dev-tv-01");
    ASSERT_TRUE(waitFor([&] { return removed; }));
    // The finish handler reports the reply to the request, while the row disappears with the later
    // push, so the two are waited for separately.
    ASSERT_TRUE(waitFor([&] {
        const auto names = rows();
        return std::find(names.begin(), names.end(), "Living Room TV") == names.end();
    }));
    EXPECT_EQ(rows(), serviceOrder());
    EXPECT_EQ(requestsTo("POST", "/api/v1/device/dev-tv-01/unbind"), 1u);
}

TEST_F(HomeDeviceViewsLoopbackTest, AFailedHomeConnectionShowsTheNoticeAndRetryCreatesOneRoom) {
    // The setup has already connected, so this refusal hits the attempts to create a room that
    // come after it.
    DevServiceFault refuse;
    refuse.kind = DevServiceFault::Kind::reply;
    refuse.path = "/api/v1/room/create";
    refuse.body = R"({"code":10001,"msg":"refused"})";
    sharedDevService().hook().addFault(refuse);
    std::string self;
    // The id the home connected with is taken from its own request; if there were several, the
    // last one counts.
    for (const auto& request : sharedDevService().hook().requests())
        if (request.path == "/api/v1/room/create")
            self = request.headers.count("x-param-device-id") ? request.headers.at("x-param-device-id") : "";
    // The room's token is refused from now on, so the engine's own re-login fails too.
    std::string token;
    sharedDevService().hook().updateAccount([&](DevServiceAccount& account) {
        for (const auto& issued : account.roomTokens)
            if (issued.rfind("home", 0) == 0)
                token = issued;
    });
    ASSERT_FALSE(token.empty());
    // The token is revoked before the connection is dropped. The other way round, the engine could
    // log in again with a token that is still good and no error would show.
    DevServiceSignaling::broker()->revokeToken(token);
    // A count of one confirms that the id found above really was the home's connection.
    ASSERT_EQ(DevServiceSignaling::broker()->drop(self, SignalBroker::Role::controlled), 1u);
    ASSERT_TRUE(waitFor([&] { return state() == SpiltHomeConnectionState::error; }));
    // The notice slides in on the loop's clock, so the clock is moved past the slide before
    // looking.
    testLoop().advance(SwitchDeviceViewController::kSlideSeconds);
    EXPECT_TRUE(sidebar().notice().isShown());

    // The refusal has to go before the retry, or that would fail too. The requests are cleared so
    // that the final count covers just the two clicks.
    sharedDevService().hook().clearFaults();
    sharedDevService().hook().clearRequests();
    sidebar().notice().clickRetry();
    // While it connects, a second click asks for nothing more.
    sidebar().notice().clickRetry();
    ASSERT_TRUE(waitFor([&] { return state() == SpiltHomeConnectionState::normal; }));
    testLoop().advance(1);
    EXPECT_FALSE(sidebar().notice().isShown());
    // Counted after the connection is up and the clock has moved on, so a second request sent late
    // would show as two.
    EXPECT_EQ(requestsTo("POST", "/api/v1/room/create"), 1u);
}

} // namespace
