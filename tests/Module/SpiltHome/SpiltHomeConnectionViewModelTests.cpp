/*
 * Drives a SpiltHomeConnectionViewModel with a fake room service, a recording engine and a loop
 * whose clock the test moves by hand. An attempt sends a room request, the reply creates an engine
 * room, and an engine state callback for that room's handle makes the connection normal. A failure
 * leads to a count-down of 15 seconds and then to the next request. Replies and callbacks take
 * effect when the loop is drained or advanced, so the helpers drain before anything is checked.
 * Requests are answered by their index, which lets a test answer an attempt that has already been
 * replaced.
 */
#include "Common/Helper/NotificationNames.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Module/Room/HomePushActions.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionViewModel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "tests/Common/ControllerRoom/RoomTestSupport.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = SpiltHomeConnectionState;

// Stands in for the home page as the view model's delegate: it keeps the push texts in order and
// counts the reconnect notices, and does nothing else with them.
class Owner final : public SpiltHomeConnectionDelegate {
public:
    std::vector<std::string> pushes;
    int notices = 0;
    void connectStreamerPush(const std::string& text) override { pushes.push_back(text); }
    void noticeReconnectSignaling() override { ++notices; }
};

class SpiltHomeConnectionTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        // The actions object is shared by the whole process, so each test starts from an empty one
        // whatever ran before it.
        HomePushActions::shared() = {};
        refreshToken = NotificationCenter::defaultCenter().observe(NotificationName::refreshHomeData, nullptr, nullptr,
                                                                   [this](const Notification&) { ++refreshes; });
    }
    void TearDown() override {
        // Actions set by a test may refer to its local variables, which are gone by now. Left in
        // place they would dangle for whoever called them next.
        HomePushActions::shared() = {};
        RoomTest::TearDown();
    }

    // The first room request is already out when this returns, so tests go straight to answering
    // request 0.
    std::shared_ptr<SpiltHomeConnectionViewModel> start() {
        auto model = SpiltHomeConnectionViewModel::make();
        model->setDelegate(owner);
        // An empty value is recorded as -100, which cannot be mistaken for a step of the
        // count-down.
        model->autoReconnectCount.addObserver(
            [this](const std::optional<int64_t>& count) { counts.push_back(count.value_or(-100)); });
        return model;
    }
    // The index follows the order of sending, counted from the last time service.requests was
    // cleared. The drain lets the reply's continuations run, so the engine room exists on return
    // if the reply led to one.
    void answerRoom(size_t request) {
        service.answer(request, FakeRoomService::room("home-token"));
        testLoop().drain();
    }
    // Reports a state without an error for the room the model holds at this moment, so the room
    // must have been answered first. State 2 is the one that brings the model to normal. A failure
    // is sent by the tests themselves, as state 0 with an error code.
    void engineState(const std::shared_ptr<SpiltHomeConnectionViewModel>& model, uint32_t state) {
        engine().controlledRoomState(static_cast<uint32_t>(model->connectionHandle()), state, 0);
        testLoop().drain();
    }
    std::vector<std::string> eventIds() const {
        std::vector<std::string> ids;
        for (const auto& event : events)
            ids.push_back(event.eventId);
        return ids;
    }
    size_t destroyed() const { return engine().calls("destroyRoom").size(); }

    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::vector<int64_t> counts;
    int refreshes = 0;
    std::optional<NotificationToken> refreshToken;
};

TEST_F(SpiltHomeConnectionTest, ACreatedRoomIsNormalAndRefreshesTheHomeAtMostOnceASecond) {
    auto model = start();
    EXPECT_EQ(model->state(), State::connecting);
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests[0].target.kind(), API::Case::createRoom);
    // Starting again while an attempt is under way must not send a second request.
    model->startConnect();
    EXPECT_EQ(service.requests.size(), 1u);

    answerRoom(0);
    EXPECT_EQ(engine().calls("createRoom").at(0).token, "home-token");
    engineState(model, 1);
    engineState(model, 2);
    EXPECT_EQ(model->connectionState.value(), State::normal);
    EXPECT_THAT(eventIds(), ElementsAre("connect_signaling", "connect_signaling_success"));
    EXPECT_EQ(model->autoReconnectCount.value(), 15);
    EXPECT_FALSE(model->isRecording());
    EXPECT_EQ(refreshes, 1);

    // The first refresh came at 0 s. State 2 at 0.5 s is too early, and at 1.1 s it refreshes
    // again. The suppressed one does not restart the second: counted from 0.5 s, only 0.6 s would
    // have passed and the last refresh would be missing.
    testLoop().advance(0.5);
    engineState(model, 2);
    EXPECT_EQ(refreshes, 1);
    testLoop().advance(0.6);
    engineState(model, 2);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(SpiltHomeConnectionTest, AnAttemptWithoutARoomFailsOnTheThirtiethTick) {
    auto model = start();
    answerRoom(0);
    // Read while the attempt is alive, so that the destroyed handle can be compared with the room
    // really created.
    const uint64_t handle = model->connectionHandle();
    // The room was created but no engine state follows. At 28 s the attempt still stands and at 29
    // s it fails, which is the thirtieth tick when the first one falls at the start.
    testLoop().advance(28);
    EXPECT_EQ(model->state(), State::connecting);
    EXPECT_EQ(owner->notices, 0);
    testLoop().advance(1);
    EXPECT_EQ(model->connectRecordCount(), 0);
    EXPECT_EQ(model->state(), State::error);
    EXPECT_EQ(owner->notices, 1);
    ASSERT_EQ(destroyed(), 1u);
    EXPECT_EQ(engine().calls("destroyRoom")[0].handle, handle);
    // The tick that gives up also starts the recovery, so the notice, the destroyed room and the
    // count-down come together.
    EXPECT_TRUE(model->isCountingDown());
}

TEST_F(SpiltHomeConnectionTest, TheRecoveryCountsDownFifteenAndTriesAgainWithoutLimit) {
    // Each request is refused with the same service error, so the model never gets a room and the
    // recovery has to repeat.
    service.autoReply = [](const API&) { return FakeRoomService::serviceError(2003); };
    auto model = start();
    testLoop().drain();
    EXPECT_EQ(model->state(), State::error);
    EXPECT_EQ(model->errorCode.value(), 2003);
    // The refusal alone sets the state and the code. The count-down waits for the next tick.
    EXPECT_FALSE(model->isCountingDown());

    // The record timer's next tick notices the failure and starts the count-down: 15, then 14 in the same turn,
    // so observers see 14 twice.
    counts.clear();
    testLoop().advance(1);
    EXPECT_EQ(owner->notices, 1);
    EXPECT_TRUE(model->isCountingDown());
    EXPECT_EQ(model->countdown(), 14);
    EXPECT_THAT(counts, ElementsAre(14, 14));
    counts.clear();
    // The steps are one second each, and the thirteen of them lead from 13 down to 1 without a new
    // request yet.
    for (int second = 0; second < 13; ++second)
        testLoop().advance(1);
    EXPECT_THAT(counts, ElementsAre(13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1));
    EXPECT_EQ(service.requests.size(), 1u);
    // This is second 15 after the first request: 1 for the tick that noticed the failure, 13 for
    // the steps above and 1 more.
    testLoop().advance(1);
    EXPECT_EQ(service.requests.size(), 2u);
    EXPECT_EQ(service.times.back() - service.times.front(), 15.0);

    // Each round of 15 s adds one request, so the 2 already sent become 7. A limit on the attempts
    // would leave fewer.
    for (int round = 0; round < 5; ++round)
        testLoop().advance(15);
    EXPECT_EQ(service.requests.size(), 7u);
}

TEST_F(SpiltHomeConnectionTest, AnEngineFailureWithoutARecordStartsTheRecoveryAtOnce) {
    auto model = start();
    answerRoom(0);
    engineState(model, 2);
    // The room was up, so no attempt is being timed any more. The recovery therefore has to begin
    // in the callback itself, and the count-down runs right after the drain with no second
    // passing.
    engine().controlledRoomState(static_cast<uint32_t>(model->connectionHandle()), 0, 33);
    testLoop().drain();
    EXPECT_EQ(model->state(), State::error);
    EXPECT_EQ(model->errorCode.value(), 33);
    EXPECT_EQ(owner->notices, 1);
    EXPECT_EQ(destroyed(), 1u);
    EXPECT_TRUE(model->isCountingDown());

    // A callback of another handle is ignored.
    engine().controlledRoomState(static_cast<uint32_t>(model->connectionHandle()) + 7, 2, 0);
    testLoop().drain();
    EXPECT_EQ(model->state(), State::error);
}

TEST_F(SpiltHomeConnectionTest, DisconnectingTwiceDestroysTheRoomOnce) {
    auto model = start();
    answerRoom(0);
    model->disconnectStreamer();
    // The first call has already given up the room, so the second finds nothing to destroy.
    model->disconnectStreamer();
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(SpiltHomeConnectionTest, AfterCloseAllALateReplyLeavesNoRoomAndNothingRestarts) {
    auto model = start();
    model->closeAll();
    // The reply still creates an engine room although the model was closed in the meantime. That
    // room has to be destroyed again, or it would stay with no one holding its handle.
    answerRoom(0);
    ASSERT_EQ(engine().calls("createRoom").size(), 1u);
    const auto created = engine().calls("createRoom")[0];
    ASSERT_FALSE(engine().calls("destroyRoom").empty());
    EXPECT_EQ(engine().calls("destroyRoom").back().handle, created.handle);

    model->reconnect();
    // Long enough for a whole attempt of 29 s and a count-down of 15 s, so a timer left running,
    // or a reconnect that took effect, would show as a second request.
    testLoop().advance(60);
    EXPECT_EQ(service.requests.size(), 1u);
}

TEST_F(SpiltHomeConnectionTest, AReplyForAReplacedAttemptDestroysItsRoom) {
    auto model = start();
    model->reconnect();
    ASSERT_EQ(service.requests.size(), 2u);
    // Request 0 belongs to the attempt that reconnect() replaced. Its room is created and
    // destroyed at once, and the model's handle stays 0 because the current attempt is still
    // waiting for request 1.
    answerRoom(0);
    ASSERT_EQ(engine().calls("createRoom").size(), 1u);
    EXPECT_EQ(engine().calls("destroyRoom").back().handle, engine().calls("createRoom")[0].handle);
    EXPECT_EQ(model->connectionHandle(), 0u);
    answerRoom(1);
    EXPECT_NE(model->connectionHandle(), 0u);
}

// The network comes back while the service has not answered the room asked for during the outage: the room is
// asked for again at once, not after that request's time-out and a count-down, and the late answer leaves no room.
// Where nothing waits for the service (a room up, a count-down running, a return with no outage before it), the
// return changes nothing, and the count-down keeps its 15 s.
TEST_F(SpiltHomeConnectionTest, TheNetworksReturnAsksAgainForARoomTheServiceHasNotAnsweredYet) {
    // Posts the change as the network monitor would, with the state before and after. Only the
    // step from false to true is a return of the network.
    const auto connectivity = [](bool before, bool now) {
        NotificationCenter::defaultCenter().post(NetworkMonitor::connectivityStatusChanged, nullptr,
                                                 {{"old", before}, {"new", now}});
        testLoop().drain();
    };

    {
        SCOPED_TRACE("a room request unanswered");
        auto model = start();
        testLoop().advance(5);
        connectivity(false, true);
        ASSERT_EQ(service.requests.size(), 2u);
        EXPECT_EQ(service.times.back() - service.times.front(), 5.0);
        EXPECT_EQ(model->state(), State::connecting);
        // The answer goes to the second request, the one sent on the return. The first is left
        // open for the late failure below.
        answerRoom(1);
        engineState(model, 2);
        EXPECT_EQ(model->state(), State::normal);
        // The request sent into the outage fails at last: it belongs to a replaced attempt.
        service.requests[0].resolver.reject(Error("NSURLErrorDomain", -1001, "timed out"));
        testLoop().drain();
        EXPECT_EQ(model->state(), State::normal);
        EXPECT_FALSE(model->isCountingDown());
        // Closed so that this model does not react to the notifications meant for the next ones.
        model->closeAll();
    }
    // Both lists are emptied together because they run in parallel, and the next scope counts its
    // requests from 0 again.
    service.requests.clear();
    service.times.clear();
    {
        SCOPED_TRACE("a room up, or a return with no outage before it");
        auto model = start();
        answerRoom(0);
        // The service has answered but the engine has not reported the room up yet. This already
        // counts as nothing to ask for, so no second request goes out here either.
        connectivity(false, true);
        engineState(model, 2);
        connectivity(false, true);
        connectivity(true, true);
        EXPECT_EQ(service.requests.size(), 1u);
        model->closeAll();
    }
    service.requests.clear();
    service.times.clear();
    {
        SCOPED_TRACE("a count-down running");
        service.autoReply = [](const API&) { return FakeRoomService::serviceError(2003); };
        auto model = start();
        testLoop().drain();
        testLoop().advance(1);
        ASSERT_TRUE(model->isCountingDown());
        connectivity(false, true);
        EXPECT_EQ(service.requests.size(), 1u);
        // The count-down began 1 s after the request. 13 s later it is second 14 and nothing has
        // been sent, and second 15 brings the next request. The network's return has neither
        // shortened nor restarted it.
        testLoop().advance(13);
        EXPECT_EQ(service.requests.size(), 1u);
        testLoop().advance(1);
        EXPECT_EQ(service.requests.size(), 2u);
        model->closeAll();
    }
}

TEST_F(SpiltHomeConnectionTest, PushesReloadTheHomeUnlessTheyAreSettledElsewhereOrIncomplete) {
    std::vector<std::string> uploads;
    std::vector<std::string> wakes;
    auto& actions = HomePushActions::shared();
    // The actions refer to the local vectors, which is fine for the length of the test because
    // TearDown empties the shared object.
    actions.uploadLogFiles = [&](const TriggerUploadLogRespon& r) { uploads.push_back(r.collectId.value_or("")); };
    actions.sendMagicPacketToBroadcast = [&](const std::string& ip, const std::string&, const std::string&) {
        wakes.push_back(ip);
    };
    auto model = start();
    struct Case {
        const char* name;
        std::string text;
        bool reloads;
    };
    // A push that cannot be understood is passed on, so that the home is reloaded to be sure. A
    // log upload is settled by its action alone. A wake without a mac and an upgrade without a
    // server_id lack what they need, so they cause neither an action nor a reload. With a
    // server_id but no session for that device, the upgrade is passed on.
    const Case cases[] = {
        {"not JSON", "hello", true},
        {"unknown type", R"({"type":"brand_new"})", true},
        {"device unbound", R"({"type":"device_unbind","data":{"device_id":"d"}})", true},
        {"log upload", R"({"type":"trigger_upload_log","data":{"collect_id":"c-1"}})", false},
        {"wake without mac",
         R"({"type":"wake_on_lan","data":{"target_device":{"inner_ip":"10.0.0.2",)"
         R"("subnet_mask":"255.0.0.0"}}})",
         false},
        {"upgrade without device", R"({"type":"terminal_upgrade","data":{"result":2}})", false},
        {"upgrade of a device without session", R"({"type":"terminal_upgrade","data":{"server_id":"x"}})", true},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the size tells about this push alone. The push is handled
        // within the call, and no drain is needed.
        owner->pushes.clear();
        model->streamerPush(c.text);
        EXPECT_EQ(owner->pushes.size(), c.reloads ? 1u : 0u) << c.name;
    }
    EXPECT_THAT(uploads, ElementsAre("c-1"));
    EXPECT_THAT(wakes, IsEmpty());
}

} // namespace
