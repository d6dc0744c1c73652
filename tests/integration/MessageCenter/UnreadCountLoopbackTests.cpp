// The unread count against the engine stand-in and DevService with its signalling broker, on loopback.

#include "Common/Helper/NotificationNames.h"
#include "DevService/Broker/SignalBroker.h"
#include "DevService/DevServiceSignaling.h"
#include "Module/MessageCenter/View/RedDotView.h"
#include "Module/MessageCenter/ViewController/MessageCenterService.h"
#include "Module/Room/HomePushActions.h"
#include "Module/SpiltHome/View/SpiltHomeToolbar.h"
#include "Module/SpiltHome/View/SplitHomeToolbarNormalView.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "tests/integration/APITestSupport.h"

#include <QLabel>
#include <gmock/gmock.h>

namespace {

class UnreadCountLoopbackTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        HomePushActions::shared() = {};
        MessageCenterService::connectHomePush();
        SpiltHomeDeviceData::shared().clearData();
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
    }
    void TearDown() override {
        if (home && home->homeConnectViewModel())
            home->homeConnectViewModel()->closeAll();
        home.reset();
        testLoop().drain();
        HomePushActions::shared() = {};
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
            auto header = request.headers.find("x-param-device-id");
            return header == request.headers.end() ? std::string() : header->second;
        }
        return std::nullopt;
    }
    // Brings the home connection up and returns the room the broker knows this computer by.
    std::string connectHome() {
        home = std::make_shared<SpiltHomeViewController>();
        (void)home->view();
        EXPECT_TRUE(waitFor(
            [&] { return home->homeConnectViewModel()->connectionState.value() == SpiltHomeConnectionState::normal; }));
        EXPECT_TRUE(waitFor([] { return ownDeviceId().has_value(); }));
        return ownDeviceId().value_or("");
    }
    static size_t push(const std::string& self) {
        return DevServiceSignaling::broker()->push(self, SignalBroker::Role::controlled,
                                                   R"({"type":"message_center_user_push","data":{}})");
    }

    // The message-centre item, which only tests put in the toolbar.
    SplitHomeToolbarNormalView& messageCenterItem() {
        if (!home->toolbar()->itemView(SpiltHomeToolbarIdentifier::messageCenter)) {
            home->viewWillAppear();
            home->toolbar()->layout().append(SpiltHomeToolbarIdentifier::messageCenter);
            home->toolbar()->reloadItems();
        }
        return dynamic_cast<SplitHomeToolbarNormalView&>(
            *home->toolbar()->itemView(SpiltHomeToolbarIdentifier::messageCenter));
    }

    std::shared_ptr<SpiltHomeViewController> home;
    const std::string summary = "/api/v1/message/summary";
};

TEST_F(UnreadCountLoopbackTest, APushAsksForTheCountOnceAndAnnouncesIt) {
    const auto self = connectHome();
    std::vector<std::uint32_t> announced;
    auto token = NotificationCenter::defaultCenter().observe(
        NotificationName::messageCenterUnreadMessageChange, nullptr, nullptr,
        [&](const Notification&) { announced.push_back(MessageCenterService::shared().unreadMessageNunber()); });

    (void)messageCenterItem();
    sharedDevService().hook().setUnreadCount(7);
    ASSERT_TRUE(waitFor([&] { return requestsTo("/api/v1/device/list") >= 1; }));
    testLoop().runUntil([] { return false; }, std::chrono::milliseconds(200));
    sharedDevService().hook().clearRequests();
    announced.clear();
    ASSERT_EQ(push(self), 1u);
    // The push asks once and the home reload that follows it asks again.
    ASSERT_TRUE(waitFor([&] { return announced.size() == 2; }));
    testLoop().runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(requestsTo(summary), 2u);
    EXPECT_EQ(announced, (std::vector<std::uint32_t>{7, 7}));
    auto& badge = messageCenterItem().redDot();
    ASSERT_TRUE(waitFor([&] { return badge.isVisibleTo(&messageCenterItem()); }));
    EXPECT_EQ(badge.label()->text(), "7");
    EXPECT_EQ(badge.width(), 14);

    // A reply without the count: asked for, nothing announced, the count kept.
    sharedDevService().hook().setUnreadCount(std::nullopt);
    sharedDevService().hook().clearRequests();
    ASSERT_EQ(push(self), 1u);
    ASSERT_TRUE(waitFor([&] { return requestsTo(summary) == 2; }));
    testLoop().runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_EQ(MessageCenterService::shared().unreadMessageNunber(), 7u);

    sharedDevService().hook().setUnreadCount(0);
    ASSERT_EQ(push(self), 1u);
    ASSERT_TRUE(waitFor([&] { return !badge.isVisibleTo(&messageCenterItem()); }));
}

} // namespace
