#include "Pindle/Core/EventManager.h"
#include "Pindle/Core/PindleEvent.h"
#include "Pindle/PindleSettings.h"
#include "tests/Pindle/PindleTestSupport.h"

#include <cmath>

using namespace Pindle;
using PindleTest::eventsOf;
using PindleTest::settle;
using PindleTest::text;

namespace {

class PindleQueue : public PindleTest::Fixture {
protected:
    void setUpWithProject() {
        ::Pindle::Pindle::handleProjectConfig(PindleTest::projectConfig());
        ::Pindle::Pindle::setup("app-key", false, 4, false);
        settle();
    }
    void push(const std::string& name, std::optional<AnyValue::Map> params = std::nullopt) {
        PindleEvent::create(name, std::move(params))->push();
    }
    std::vector<std::string> namesSent(size_t request) {
        std::vector<std::string> names;
        auto requests = transport->requests();
        if (request >= requests.size())
            return {"<no request>"};
        for (const auto& event : eventsOf(requests[request]))
            names.push_back(text(event, "event"));
        return names;
    }
    size_t uploads() {
        size_t count = 0;
        for (const auto& request : transport->requests())
            count += request.url.find("/sdk/project_config") == std::string::npos;
        return count;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(PindleQueue, TwoEventsWithinOneIntervalLeaveAsOneCompressedUpload) {
    setUpWithProject();
    push("app_open");
    tick(1);
    push("login_show");
    tick(1.9);
    EXPECT_EQ(transport->count(), 0u);
    tick(0.1);
    ASSERT_EQ(transport->count(), 1u);

    const Request sent = transport->requests().front();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, "https://127.0.0.1:9443/analytics/upload");
    EXPECT_EQ(sent.timeout, 60.0);
    EXPECT_EQ(sent.headers, (std::map<std::string, std::string>{{"X-Content-Type", "application/list"},
                                                                {"X-Content-Encoding", "gzip"},
                                                                {"X-Auth-User", "auth-user"},
                                                                {"X-Auth-Token", "auth-token"}}));
    EXPECT_EQ(namesSent(0), (Names{"app_open", "login_show"}));
    EXPECT_EQ(text(eventsOf(sent).front(), "secret"), "project-secret");
    EXPECT_EQ(text(eventsOf(sent).front(), "project"), "velkor-desktop");
}

TEST_F(PindleQueue, AnEventPushedDuringAnUploadGoesWithTheNextTick) {
    setUpWithProject();
    transport->hold();
    push("a");
    tick(3);
    push("b");
    tick(3);
    // The slow batch is still out: the next batch is empty, and nothing is sent twice.
    EXPECT_EQ(namesSent(1), (Names{"b"}));
    tick(3);
    EXPECT_EQ(namesSent(2), Names{});
    transport->release();
    settle();
    tick(3);
    EXPECT_EQ(uploads(), 3u);
}

TEST_F(PindleQueue, AFailedBatchGoesAgainWithTheNextOne) {
    setUpWithProject();
    transport->reply(500);
    push("a");
    tick(3);
    push("b");
    tick(3);
    EXPECT_EQ(namesSent(0), (Names{"a"}));
    EXPECT_EQ(namesSent(1), (Names{"a", "b"}));
    tick(3);
    EXPECT_EQ(uploads(), 2u);
}

TEST_F(PindleQueue, TheTimerStopsWhenNothingIsLeftAndAPushStartsItAgain) {
    setUpWithProject();
    push("a");
    tick(3);
    EXPECT_EQ(uploads(), 1u);
    tick(3);
    EXPECT_EQ(::Pindle::Pindle::shared().eventManager().pendingCount(), 0u);

    ::Pindle::Pindle::appConfig()->setUploadTimeInterval(5);
    push("b");
    // The new timer starts once the main thread takes the request.
    tick(0);
    tick(3);
    EXPECT_EQ(uploads(), 1u);
    tick(2);
    EXPECT_EQ(uploads(), 2u);
}

TEST_F(PindleQueue, AnEventThatCannotBeEncodedFailsItsBatchAndIsThenDropped) {
    setUpWithProject();
    captureLog();
    push("good");
    push("broken", AnyValue::Map{{"ratio", std::nan("")}});
    tick(3);
    EXPECT_EQ(uploads(), 0u);
    EXPECT_TRUE(logged("[Event][broken] cannot be encoded, dropped"));
    tick(3);
    EXPECT_EQ(namesSent(0), (Names{"good"}));
}

TEST_F(PindleQueue, WithoutAProjectConfigurationEventsWaitWhileTheTickAsksForIt) {
    transport->fail();
    ::Pindle::Pindle::setup("app-key", false, 4, false);
    push("a");
    tick(0);
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->requests()[0].url, std::string(PindleSettings::kDefaultAPIHost) + "/sdk/project_config");
    EXPECT_FALSE(::Pindle::Pindle::status().isRequestingProjectConfig);

    transport->reply(200, R"({"code":0,"data":{"project_name":"p","project_secret":"s","vantor_auth_user":"u",)"
                          R"("vantor_auth_token":"t","vantor_url":"https://127.0.0.1:9443/up",)"
                          R"("session_continue_interval":30}})");
    tick(3);
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_TRUE(::Pindle::Pindle::projectConfig());
    tick(3);
    EXPECT_EQ(namesSent(2), (Names{"a"}));
}

TEST_F(PindleQueue, OneLaunchEventPerRun) {
    ::Pindle::Pindle::handleProjectConfig(PindleTest::projectConfig());
    ::Pindle::Pindle::setup("app-key", false, 4, true);
    ::Pindle::Pindle::pushAppLaunchEvent();
    tick(3);
    EXPECT_EQ(namesSent(0), (Names{"MORVITH_launch_app"}));
}

TEST_F(PindleQueue, AChangedUserIsAnnouncedWithThePreviousID) {
    setUpWithProject();
    ::Pindle::Pindle::setCurrentUserID("u1");
    ::Pindle::Pindle::setCurrentUserID("u1");
    ::Pindle::Pindle::setCurrentUserID(std::nullopt);
    tick(3);
    auto events = eventsOf(transport->requests().front());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(text(events[0], "event"), "MORVITH_change_user");
    EXPECT_EQ(events[0].member("uid"), nullptr);
    EXPECT_EQ(text(events[1], "uid"), "u1");
    EXPECT_FALSE(::Pindle::Pindle::currentUserID());
}

TEST_F(PindleQueue, UserProfileEventsCarryTheirProperties) {
    setUpWithProject();
    ::Pindle::Pindle::pushUserProfile(7, AnyValue::Map{{"plan", "pro"}}, AnyValue::Map{{"from", "menu"}});
    ::Pindle::Pindle::pushUserProfileIntIncrease("launches", 2);
    ::Pindle::Pindle::pushPageViewEvent("home", AnyValue::Map{{"page_name", "other"}, {"tab", 1}});
    tick(3);
    auto events = eventsOf(transport->requests().front());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(text(events[0], "event"), "MORVITH_set_user_profile");
    EXPECT_EQ(text(events[0], "from"), "menu");
    EXPECT_EQ(*events[0].member("__properties"), JsonValue(JsonValue::Object{{"plan", "pro"}}));
    EXPECT_EQ(text(events[1], "event"), "MORVITH_increase_user_profile");
    EXPECT_EQ(*events[1].member("__properties"), JsonValue(JsonValue::Object{{"launches", 2}}));
    EXPECT_EQ(text(events[2], "page_name"), "home");
}

TEST_F(PindleQueue, ADebugUpdateDropsTheProjectAndAsksTheNewHost) {
    setUpWithProject();
    ::Pindle::Pindle::debugUpdate("other-key", std::nullopt);
    EXPECT_FALSE(::Pindle::Pindle::projectConfig());
    EXPECT_EQ(::Pindle::Pindle::appConfig()->apiHost(), PindleSettings::kDefaultAPIHost);
    testLoop().drain();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->requests()[0].headers.at("X-Auth-Token"), "other-key");
}

TEST_F(PindleQueue, IdentifiersOfAdvertisingAreNeverKnown) {
    EXPECT_FALSE(::Pindle::Pindle::getIDFA());
    EXPECT_FALSE(::Pindle::Pindle::getIDFV());
    EXPECT_EQ(::Pindle::Pindle::getChannel(), "app_store");
    ::Pindle::Pindle::setChannel("gw");
    EXPECT_EQ(::Pindle::Pindle::getChannel(), "gw");
    ::Pindle::Pindle::setChannel(std::nullopt);
    EXPECT_EQ(::Pindle::Pindle::getChannel(), "app_store");
}
