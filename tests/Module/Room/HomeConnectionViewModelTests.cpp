/*
 * Takes the home connection through its whole life against a scripted room service, a fake engine
 * and a clock moved by hand. A new model asks the service for a room, the answer's token goes to
 * the engine, and the engine's state reports then make the connection normal or failed. Refused
 * requests are repeated 4 seconds apart up to three in all, a silent engine is given 15 seconds,
 * and a count-down of 10 seconds leads to a new request. Answers and reports are queued, so the
 * tests drain the loop before they check anything.
 */
#include "Common/Helper/NotificationNames.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Module/Room/HomePushActions.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "tests/Common/ControllerRoom/RoomTestSupport.h"

namespace {

using ::testing::ElementsAre;
using State = HomeConnectionState;

// Receives what the model passes on: the raw text of pushes, and a notice when a reconnect
// count-down begins. The fixture keeps it alive as long as the model may call it.
class Owner final : public HomeConnectionDelegate {
public:
    std::vector<std::string> pushes;
    int notices = 0;
    void connectStreamerPush(const std::string& text) override { pushes.push_back(text); }
    void noticeReconnectSignaling() override { ++notices; }
};

class HomeConnectionTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        // The actions are shared by the process, and tests fill them with lambdas that capture
        // their local variables. They are cleared before and after each test so that none is
        // called once those locals are gone.
        HomePushActions::shared() = {};
    }
    void TearDown() override {
        HomePushActions::shared() = {};
        RoomTest::TearDown();
    }

    // No startConnect is needed: when this returns, the first request is already out. The observer
    // is added last, so changes made during make() are not in states.
    std::shared_ptr<HomeConnectionViewModel> start() {
        auto model = HomeConnectionViewModel::make();
        model->setDelegate(owner);
        model->connectionState.addObserver([this](const State& state) { states.push_back(state); });
        return model;
    }
    // Brings the latest request to a working connection, so at least one request must exist. The
    // first drain lets the token reach the engine, and only then does the model have a handle to
    // report on. State 1 says the room is being made and state 2 that it is up.
    void created(const std::shared_ptr<HomeConnectionViewModel>& model) {
        service.answer(service.requests.size() - 1, FakeRoomService::room("home-token"));
        testLoop().drain();
        engine().controlledRoomState(static_cast<uint32_t>(model->connectionHandle()), 1, 0);
        engine().controlledRoomState(static_cast<uint32_t>(model->connectionHandle()), 2, 0);
        testLoop().drain();
    }
    std::vector<std::string> eventIds() const {
        std::vector<std::string> ids;
        for (const auto& event : events)
            ids.push_back(event.eventId);
        return ids;
    }

    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::vector<State> states;
};

TEST_F(HomeConnectionTest, MakingTheModelAsksTheServiceForARoom) {
    auto model = start();
    EXPECT_EQ(model->connectionState.value(), State::connecting);
    EXPECT_THAT(eventIds(), ElementsAre("connect_signaling"));
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests[0].target.kind(), API::Case::createRoom);
    // Recording means that the 15 second watch for the room is running; it ends when the room is
    // up.
    EXPECT_TRUE(model->isRecording());

    // A second start while one runs does nothing.
    model->startConnect();
    EXPECT_EQ(service.requests.size(), 1u);

    created(model);
    const auto creation = engine().calls("createRoom").at(0);
    EXPECT_EQ(creation.token, "home-token");
    EXPECT_EQ(model->connectionState.value(), State::normal);
    EXPECT_FALSE(model->isRecording());
    // False marks a room that has not been destroyed yet.
    EXPECT_EQ(model->connectionHandleDestroyStatus().at(model->connectionHandle()), false);
    EXPECT_THAT(eventIds(), ElementsAre("connect_signaling", "connect_signaling_success"));
}

TEST_F(HomeConnectionTest, AServiceThatKeepsFailingIsAskedThreeTimesFourSecondsApart) {
    int attempt = 0;
    // The first two answers carry 2003 and the third 1120, so the check of the error code shows
    // that the last failure is the one kept.
    service.autoReply = [&attempt](const API&) { return FakeRoomService::serviceError(++attempt == 3 ? 1120 : 2003); };
    auto model = start();
    testLoop().advance(4);
    testLoop().advance(4);
    ASSERT_EQ(service.requests.size(), 3u);
    // The first request is made at once, so three tries need only two waits.
    EXPECT_THAT(service.times, ElementsAre(0.0, 4.0, 8.0));
    EXPECT_EQ(model->connectionState.value(), State::error);
    EXPECT_EQ(model->errorCode(), 1120);
    EXPECT_TRUE(model->shouldReconnect());
    EXPECT_EQ(events.back().eventId, "connect_signaling_fail");
    EXPECT_TRUE(events.back().params.empty());
    // The trailing space belongs to the expected text.
    EXPECT_EQ(events.back().errorExtra.at(0).second, "create room fail (get token fail) ");
}

TEST_F(HomeConnectionTest, NoRoomWithinFifteenSecondsStartsTheCountDown) {
    auto model = start();
    service.answer(0, FakeRoomService::room("home-token"));
    testLoop().drain();
    const uint64_t handle = model->connectionHandle();
    // The token was accepted but the engine reports nothing, so only the watch can end this. At 14
    // seconds it still waits; the next second makes 15.
    testLoop().advance(14);
    EXPECT_EQ(model->connectionState.value(), State::connecting);
    EXPECT_EQ(owner->notices, 0);
    testLoop().advance(1);
    EXPECT_EQ(model->connectionState.value(), State::error);
    EXPECT_EQ(owner->notices, 1);
    ASSERT_EQ(engine().calls("destroyRoom").size(), 1u);
    // The room that never came up is destroyed as well, or it could still connect beside the one
    // made by the retry.
    EXPECT_EQ(engine().calls("destroyRoom")[0].handle, handle);
    EXPECT_TRUE(model->isCountingDown());

    testLoop().advance(3);
    // No service or engine error was booked, so the code is -1. The second argument is the seconds
    // already passed, which leaves 7.
    EXPECT_EQ(model->errorTips.value(), HomeConnectionViewModel::errorText(-1, 3));
    // 3 + 7 completes the 10 seconds, and the model asks for a room again by itself.
    testLoop().advance(7);
    EXPECT_EQ(service.requests.size(), 2u);
    EXPECT_EQ(model->connectionState.value(), State::connecting);
}

TEST_F(HomeConnectionTest, TheEnginesOwnReconnectGetsAFreshWatch) {
    auto model = start();
    created(model);
    const auto handle = static_cast<uint32_t>(model->connectionHandle());
    // State 1 on a room that was already up means the engine is reconnecting it. The model goes
    // back to connecting on the same handle and does not ask the service.
    engine().controlledRoomState(handle, 1, 0);
    testLoop().drain();
    EXPECT_TRUE(model->isRecording());
    EXPECT_EQ(model->connectionState.value(), State::connecting);
    // One second short of the limit, counted from the reconnect, so the success that follows must
    // stop the watch without a notice.
    testLoop().advance(14);
    engine().controlledRoomState(handle, 2, 0);
    testLoop().drain();
    EXPECT_FALSE(model->isRecording());
    EXPECT_EQ(owner->notices, 0);
}

TEST_F(HomeConnectionTest, ALostRoomIsBookedAndCountedDownAtTheNextTick) {
    auto model = start();
    service.answer(0, FakeRoomService::room("home-token"));
    testLoop().drain();
    engine().controlledRoomState(static_cast<uint32_t>(model->connectionHandle()), 0, 2004);
    testLoop().drain();
    // The error is visible as soon as the report is handled, but the owner hears of it only with
    // the next one-second tick.
    EXPECT_EQ(model->connectionState.value(), State::error);
    EXPECT_EQ(model->errorCode(), 2004);
    EXPECT_EQ(events.back().error->code(), 2004);
    EXPECT_EQ(events.back().errorExtra.at(0),
              (std::pair<std::string, std::string>{"streamerError", "connect my room error"}));
    testLoop().advance(1);
    EXPECT_EQ(owner->notices, 1);
    EXPECT_TRUE(model->isCountingDown());
}

TEST_F(HomeConnectionTest, TwoSuccessesWithinASecondRefreshTheHomeDataOnce) {
    int refreshes = 0;
    auto token = NotificationCenter::defaultCenter().observe(NotificationName::refreshHomeData, nullptr, nullptr,
                                                             [&refreshes](const Notification&) { ++refreshes; });
    auto model = start();
    created(model);
    const auto handle = static_cast<uint32_t>(model->connectionHandle());
    // Half a second after the first success a repeated one is ignored. The third comes 1.5 seconds
    // after the first and refreshes again, giving 2 in all.
    testLoop().advance(0.5);
    engine().controlledRoomState(handle, 2, 0);
    testLoop().drain();
    EXPECT_EQ(refreshes, 1);
    testLoop().advance(1);
    engine().controlledRoomState(handle, 2, 0);
    testLoop().drain();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(HomeConnectionTest, EachRoomIsDestroyedOnce) {
    auto model = start();
    created(model);
    model->closeAll();
    model->closeAll();
    model->disconnectStreamer();
    // Three ways to close meet the same room, and the engine must be told only once.
    EXPECT_EQ(engine().count("destroyRoom"), 1u);
}

TEST_F(HomeConnectionTest, AStartAfterALostRoomLeavesOneLiveRoom) {
    struct Case {
        const char* name;
        uint32_t failure;
        void (HomeConnectionViewModel::*start)();
    };
    // Both cases lose a working room, but with different engine states, 0 and 3, and start over
    // through different methods. They have to end alike.
    const Case cases[] = {
        {"lost, the user reconnects", 0, &HomeConnectionViewModel::reconnect},
        {"kicked out, the window reconnects", 3, &HomeConnectionViewModel::windowAutoReconnect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the recorded calls so that each case counts only its own rooms. The service's
        // requests are not reset, which is why created() answers the last one.
        engine().reset();
        auto model = start();
        created(model);
        const auto first = static_cast<uint32_t>(model->connectionHandle());
        engine().controlledRoomState(first, c.failure, 2004);
        testLoop().drain();
        ASSERT_EQ(model->connectionState.value(), State::error);

        // The old room reports once more while the new start begins.
        engine().controlledRoomState(first, 2, 0);
        ((*model).*c.start)();
        // The success of the old room is still queued when the restart begins. It must not pass
        // for the new connection, so the state has to be connecting and the old room destroyed
        // once.
        testLoop().drain();
        EXPECT_EQ(model->connectionState.value(), State::connecting);
        ASSERT_EQ(engine().calls("destroyRoom").size(), 1u);
        EXPECT_EQ(engine().calls("destroyRoom")[0].handle, first);

        created(model);
        const auto second = static_cast<uint32_t>(model->connectionHandle());
        EXPECT_NE(second, first);
        EXPECT_EQ(model->connectionState.value(), State::normal);
        // Two rooms made and one destroyed leaves one alive.
        EXPECT_EQ(engine().count("createRoom") - engine().count("destroyRoom"), 1u);

        // Late reports of the old room change nothing on the new one.
        model->streamerConnectionControlledRoomState(streamer::ConnectionControlledRoomState::lost, 2004, first);
        model->streamerConnectionControlledRoomState(streamer::ConnectionControlledRoomState::creating, 0, first);
        // The two calls above go straight to the model; this one takes the engine's path, so a
        // late report is checked both ways.
        engine().controlledRoomState(first, 3, 2005);
        testLoop().drain();
        EXPECT_EQ(model->connectionState.value(), State::normal);
        EXPECT_FALSE(model->isRecording());
        // Longer than the 15 second watch, so a timer started by a late report would have shown
        // itself as an error or a notice by now.
        testLoop().advance(20);
        EXPECT_EQ(model->connectionState.value(), State::normal);
        EXPECT_EQ(owner->notices, 0);

        model->closeAll();
        model->closeAll();
        ASSERT_EQ(engine().calls("destroyRoom").size(), 2u);
        EXPECT_EQ(engine().calls("destroyRoom")[1].handle, second);
        // Both handles stay in the map after their rooms are gone, marked true. That record is
        // what keeps a second closeAll from destroying them again.
        EXPECT_EQ(model->connectionHandleDestroyStatus(), (std::map<uint64_t, bool>{{first, true}, {second, true}}));
    }
}

TEST_F(HomeConnectionTest, CloseAllWhileARoomIsAskedForMakesNone) {
    auto model = start();
    model->closeAll();
    service.answer(0, FakeRoomService::room("home-token"));
    testLoop().drain();
    // Outlasts the watch, the retries and the count-down together, so nothing left running by the
    // close can go unnoticed.
    testLoop().advance(60);
    EXPECT_EQ(engine().count("createRoom"), 0u);
    EXPECT_EQ(model->connectionHandle(), 0u);
    EXPECT_EQ(service.requests.size(), 1u);
    EXPECT_FALSE(model->isRecording());
    EXPECT_FALSE(model->isCountingDown());

    // A failure answered after the close is not booked either.
    auto failing = start();
    failing->closeAll();
    // Request 0 belongs to the first model, so this model's tries are 1, 2 and 3. The tries go on
    // after the close, but their final failure leaves the state at connecting and the code at -1.
    service.fail(1, FakeRoomService::serviceError(2003));
    testLoop().advance(4);
    service.fail(2, FakeRoomService::serviceError(2003));
    testLoop().advance(4);
    service.fail(3, FakeRoomService::serviceError(2003));
    testLoop().drain();
    EXPECT_EQ(failing->connectionState.value(), State::connecting);
    EXPECT_EQ(failing->errorCode(), -1);

    // A reconnect while an earlier start is still asking keeps only the room of the latest answer.
    auto twice = start();
    // Taken before the reconnect, so the newer request has index before and the older one before -
    // 1. The newer is answered first; the stale answer that follows must not make a second room.
    const size_t before = service.requests.size();
    twice->reconnect();
    ASSERT_EQ(service.requests.size(), before + 1);
    service.answer(before, FakeRoomService::room("late-token"));
    service.answer(before - 1, FakeRoomService::room("stale-token"));
    testLoop().drain();
    ASSERT_EQ(engine().count("createRoom"), 1u);
    EXPECT_EQ(engine().calls("createRoom")[0].token, "late-token");
}

TEST_F(HomeConnectionTest, PushesReachTheirActionsAndTheOwner) {
    std::vector<std::string> actions;
    auto& push = HomePushActions::shared();
    push.uploadLogFiles = [&](const TriggerUploadLogRespon& r) { actions.push_back("upload " + *r.collectId); };
    // Only open-device counts as having a session, so the upgrade of closed-device never gets to
    // finishSilentUpgrade.
    push.hasSessionForDevice = [](const std::string& id) { return id == "open-device"; };
    push.finishSilentUpgrade = [&](const std::string& id, std::optional<int64_t> result) {
        actions.push_back("upgrade " + id + " " + std::to_string(result.value_or(-1)));
    };
    push.fetchUnreadCount = [&] { actions.push_back("unread"); };
    push.sendMagicPacketToBroadcast = [&](const std::string& ip, const std::string& mask, const std::string& mac) {
        actions.push_back("wake " + ip + " " + mask + " " + mac);
    };
    auto model = start();
    created(model);

    // The order matters, because the expectations below pick texts by index. The wake text with
    // $(reboot) uses the delimiter js since it contains a bracket followed by a quote, which would
    // end a plain raw string.
    const std::vector<std::string> texts = {
        R"({"type":"trigger_upload_log","data":{"collect_id":"c9"}})",
        R"({"type":"device_info_changed","data":{"device_id":"d1"}})",
        R"({"type":"terminal_upgrade","data":{"server_id":"closed-device","result":2}})",
        R"({"type":"terminal_upgrade","data":{"server_id":"open-device","result":2}})",
        R"({"type":"terminal_upgrade","data":{"result":2}})",
        R"({"type":"message_center_user_push"})",
        R"({"type":"wake_on_lan","data":{"target_device":{"inner_ip":"10.0.0.9","subnet_mask":"255.255.255.0","mac":"01:02:03:04:05:06"}}})",
        R"js({"type":"wake_on_lan","data":{"target_device":{"inner_ip":"10.0.0.9","subnet_mask":"255.255.255.0","mac":"$(reboot)"}}})js",
        "not a push",
    };
    // Pushes are delivered on the engine's thread; the drain afterwards lets the model handle them
    // on the loop.
    engine().onEngineThread([&] {
        for (const auto& text : texts)
            engine().controlled().OnSignalPush(static_cast<uint32_t>(model->connectionHandle()), text.c_str());
    });
    testLoop().drain();
    EXPECT_THAT(actions, ElementsAre("upload c9", "upgrade open-device 2", "unread",
                                     "wake 10.0.0.9 255.255.255.0 01:02:03:04:05:06"));
    // The owner gets known pushes and also text that is no push at all. Left out are the log
    // upload at 0, which is handled by its action alone, the upgrade without server_id at 4, and
    // the wake at 7, whose mac is not a MAC address. The last two trigger no action either.
    EXPECT_THAT(owner->pushes, ElementsAre(texts[1], texts[2], texts[3], texts[5], texts[6], texts[8]));
}

TEST_F(HomeConnectionTest, TheErrorTextShowsTheCodeAndTheSecondsLeft) {
    const std::string text = HomeConnectionViewModel::errorText(2001, 3);
    EXPECT_NE(text.find("2001"), std::string::npos);
    EXPECT_NE(text.find("7"), std::string::npos);
    // No placeholder may remain: the code and the seconds left, 10 - 3 = 7, have to be filled in.
    EXPECT_EQ(text.find("{}"), std::string::npos);
    EXPECT_EQ(text.find("[]"), std::string::npos);
    EXPECT_EQ(text, "Connection failed (2001). Retrying in 7s");
}

TEST_F(HomeConnectionTest, TheUserOrTheWindowCanStartOver) {
    auto model = start();
    service.fail(0, FakeRoomService::serviceError(2003));
    testLoop().advance(4);
    service.fail(1, FakeRoomService::serviceError(2003));
    testLoop().advance(4);
    service.fail(2, FakeRoomService::serviceError(2003));
    // A drain instead of an advance keeps the clock still, so the count-down cannot make the next
    // request and the fourth one is due to the call below.
    testLoop().drain();
    ASSERT_EQ(model->connectionState.value(), State::error);
    model->windowAutoReconnect();
    EXPECT_EQ(service.requests.size(), 4u);
    EXPECT_EQ(model->connectionState.value(), State::connecting);
    // While a start is running another one is ignored, so the count of requests stays at 4.
    model->windowAutoReconnect();
    EXPECT_EQ(service.requests.size(), 4u);
}

} // namespace
