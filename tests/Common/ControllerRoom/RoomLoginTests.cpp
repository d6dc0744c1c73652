#include "Common/Storage/Network/HTTPClientError.h"
#include "tests/Common/ControllerRoom/RoomTestSupport.h"

namespace {

using ::testing::ElementsAre;

using ControllerRoomLoginTest = RoomTest;

TEST_F(ControllerRoomLoginTest, TwoLoginsOnAnIdleRoomMakeOneServiceCallAndShareTheHandle) {
    auto room = makeRoom();
    auto first = std::make_shared<RecordingRoomDelegate>();
    auto second = std::make_shared<RecordingRoomDelegate>();
    auto a = room->loginRoom(false, first);
    auto b = room->loginRoom(false, second);
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests[0].target.kind(), API::Case::joinRoom);
    EXPECT_EQ(service.paths(), std::vector<std::string>{"/api/v1/room/join/by_device/device-1"});
    EXPECT_TRUE(room->isLoggingRoom());

    service.answer(0, FakeRoomService::room("token-1"));
    testLoop().drain();
    ASSERT_TRUE(a.value());
    EXPECT_NE(*a.value(), 0u);
    EXPECT_EQ(a.value(), b.value());
    EXPECT_EQ(room->connectionHandle(), *a.value());
    EXPECT_TRUE(room->needWaitResultOfLoginRoom());
    EXPECT_TRUE(room->isLoggingRoom());
    EXPECT_EQ(room->roomRegisterDelegateBoxs().size(), 2u);

    const auto login = engine().calls("loginRoom").at(0);
    EXPECT_EQ(login.token, "token-1");
    EXPECT_THAT(login.servers, ElementsAre("127.0.0.1:7000"));
    EXPECT_EQ(login.connectTimeout, 5000);
    EXPECT_EQ(login.reconnectDelay, 2000);
    EXPECT_EQ(login.reportToken, "report-token");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventId, "connect_self_device_success");
    EXPECT_EQ(events[0].params, (std::vector<std::pair<std::string, std::string>>{{"device_id", "device-1"}}));
}

TEST_F(ControllerRoomLoginTest, AFailedLoginRejectsEveryWaiterWithTheSameErrorAndBooksIt) {
    auto room = makeRoom();
    auto a = room->loginRoom(false, nullptr);
    auto b = room->loginRoom(false, nullptr);
    service.fail(0, FakeRoomService::serviceError(2003));
    testLoop().drain();
    EXPECT_EQ(a.error()->code(), 2003);
    EXPECT_EQ(b.error()->code(), 2003);
    EXPECT_FALSE(room->isLoggingRoom());
    EXPECT_EQ(room->connectionHandle(), 0u);
    EXPECT_EQ(ConnectErrorRecord::shared().errorType, ConnectErrorType::httpJoinRoom);
    EXPECT_EQ(ConnectErrorRecord::shared().errorCode, 2003);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eventId, "connect_self_device_fail");
    EXPECT_EQ(events[0].error->code(), 2003);
    EXPECT_EQ(engine().count("loginRoom"), 0u);
}

TEST_F(ControllerRoomLoginTest, ALoggedInRoomAnswersAtOnceAndStillRegisters) {
    auto owner = std::make_shared<RecordingRoomDelegate>();
    auto room = loggedInRoom(owner);
    ASSERT_EQ(room->roomConnectionState(), streamer::ConnectionControllerRoomState::loggedIn);
    EXPECT_FALSE(room->isLoggingRoom());
    EXPECT_FALSE(room->needWaitResultOfLoginRoom());

    auto later = std::make_shared<RecordingRoomDelegate>();
    auto again = room->loginRoom(false, later);
    EXPECT_EQ(again.value(), room->connectionHandle());
    EXPECT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(room->roomRegisterDelegateBoxs().size(), 2u);
    // Registering the same object twice keeps one box.
    room->registerDelegate(later);
    EXPECT_EQ(room->roomRegisterDelegateBoxs().size(), 2u);
}

TEST_F(ControllerRoomLoginTest, AStoredAnswerIsRefreshedAndExitingForgetsIt) {
    auto room = makeRoom();
    (void)room->loginRoom(false, nullptr);
    service.answer(0, FakeRoomService::room("token-1"));
    testLoop().drain();
    const auto firstHandle = static_cast<uint32_t>(room->connectionHandle());
    engine().controllerRoomState(firstHandle, 0, 2004);
    testLoop().drain();
    EXPECT_EQ(room->roomConnectionState(), streamer::ConnectionControllerRoomState::logOut);

    (void)room->loginRoom(false, nullptr);
    ASSERT_EQ(service.requests.size(), 2u);
    EXPECT_EQ(service.requests[1].target.kind(), API::Case::refetchToken);
    service.answer(1, FakeRoomService::room("token-2"));
    testLoop().drain();
    // The refreshed token replaces the engine room it was fetched for.
    const auto exits = engine().calls("exitRoom");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].handle, firstHandle);
    EXPECT_NE(room->connectionHandle(), firstHandle);

    room->exitRoom("test");
    EXPECT_EQ(room->connectionHandle(), 0u);
    EXPECT_EQ(room->roomInfo(), std::nullopt);
    EXPECT_EQ(room->roomConnectionState(), streamer::ConnectionControllerRoomState::logOut);
    EXPECT_EQ(room->peerConnectionState(), streamer::ConnectionPeerConnectionState::disconnected);
    (void)room->loginRoom(false, nullptr);
    EXPECT_EQ(service.requests.at(2).target.kind(), API::Case::joinRoom);
}

TEST_F(ControllerRoomLoginTest, TheRunChoosesItsServiceCall) {
    struct Case {
        ControllerConnectRoomType type;
        std::optional<std::string> passCode;
        bool forceJoin;
        API::Case expected;
    };
    for (const Case& c :
         {Case{ControllerConnectRoomType::assist, std::nullopt, false, API::Case::joinShareRoomByConnectID},
          Case{ControllerConnectRoomType::assist, "1234", true, API::Case::joinRoom},
          Case{ControllerConnectRoomType::control, std::nullopt, true, API::Case::joinRoom}}) {
        service.requests.clear();
        auto room = makeRoom("device-9", c.type, c.passCode);
        (void)room->loginRoom(c.forceJoin, nullptr);
        ASSERT_EQ(service.requests.size(), 1u);
        EXPECT_EQ(service.requests[0].target.kind(), c.expected);
    }
}

TEST_F(ControllerRoomLoginTest, AnAssistanceRoomWithoutAPassCodeJoinsWithAnEmptyOne) {
    auto room = makeRoom("device-9", ControllerConnectRoomType::assist, std::nullopt);
    (void)room->loginRoom(false, nullptr);
    const APITask task = service.requests.at(0).target.task();
    EXPECT_EQ(task.parameters.at("connect_id"), JsonValue("device-9"));
    EXPECT_EQ(task.parameters.at("connect_code"), JsonValue(""));
}

TEST_F(ControllerRoomLoginTest, ADeviceIdIsOnePathSegment) {
    auto room = makeRoom("../a b/c");
    (void)room->loginRoom(false, nullptr);
    EXPECT_EQ(service.paths(), std::vector<std::string>{"/api/v1/room/join/by_device/..%2Fa%20b%2Fc"});
}

TEST_F(ControllerRoomLoginTest, ARefreshFailingWithObjectNotExistJoinsExactlyOnce) {
    auto room = makeRoom();
    (void)room->loginRoom(false, nullptr);
    service.answer(0, FakeRoomService::room("token-1"));
    testLoop().drain();
    engine().controllerRoomState(static_cast<uint32_t>(room->connectionHandle()), 0, 0);
    testLoop().drain();

    auto refresh = room->loginRoom(false, nullptr);
    service.fail(1, FakeRoomService::serviceError(1002));
    testLoop().drain();
    ASSERT_EQ(service.requests.size(), 3u);
    EXPECT_EQ(service.requests[2].target.kind(), API::Case::joinRoom);
    service.fail(2, FakeRoomService::serviceError(1002));
    testLoop().drain();
    EXPECT_EQ(service.requests.size(), 3u);
    EXPECT_EQ(refresh.error()->code(), 1002);
    EXPECT_EQ(ConnectErrorRecord::shared().errorType, ConnectErrorType::httpJoinRoom);

    // Any other refusal of a refresh is booked as a refresh failure.
    (void)room->loginRoom(false, nullptr);
    service.fail(3, FakeRoomService::serviceError(2003));
    testLoop().drain();
    EXPECT_EQ(ConnectErrorRecord::shared().errorType, ConnectErrorType::httpRefetchToken);
}

TEST_F(ControllerRoomLoginTest, RetryStopsAtTheCodesThatNeverRetry) {
    auto room = makeRoom();
    service.autoReply = [](const API&) { return FakeRoomService::serviceError(2006); };
    auto result = room->loginRoomWithRetry(false, nullptr);
    testLoop().advance(10);
    EXPECT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(result.error()->code(), 2006);
}

TEST_F(ControllerRoomLoginTest, RetryMakesThreeAttemptsThreeSecondsApartAndKeepsTheLastError) {
    auto room = makeRoom();
    int attempt = 0;
    service.autoReply = [&attempt](const API&) {
        return HTTPClientError::make(HTTPClientError::cannotConnect, "attempt " + std::to_string(++attempt));
    };
    auto result = room->loginRoomWithRetry(false, nullptr);
    testLoop().drain();
    for (int i = 0; i < 4; ++i)
        testLoop().advance(3);
    ASSERT_EQ(service.requests.size(), 3u);
    EXPECT_THAT(service.times, ElementsAre(0.0, 3.0, 6.0));
    ASSERT_TRUE(result.error());
    EXPECT_NE(result.error()->description().find("attempt 3"), std::string::npos);
    EXPECT_EQ(ConnectErrorRecord::shared().errorCode, -1);
}

TEST_F(ControllerRoomLoginTest, ARetryAfterTheRoomWasReleasedAnswersHandleZero) {
    auto room = makeRoom();
    service.autoReply = [](const API&) { return HTTPClientError::make(HTTPClientError::timedOut); };
    auto result = room->loginRoomWithRetry(false, nullptr);
    testLoop().drain();
    room.reset();
    testLoop().advance(10);
    EXPECT_EQ(result.value(), 0u);
    EXPECT_EQ(service.requests.size(), 1u);
}

TEST_F(ControllerRoomLoginTest, AReportForAnotherHandleChangesNothing) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = makeRoom();
    (void)room->loginRoom(false, delegate);
    service.answer(0, FakeRoomService::room("token-1"));
    testLoop().drain();
    engine().controllerRoomState(static_cast<uint32_t>(room->connectionHandle()) + 500, 2, 0);
    settle();
    EXPECT_EQ(room->roomConnectionState(), std::nullopt);
    EXPECT_TRUE(room->needWaitResultOfLoginRoom());
    EXPECT_TRUE(delegate->events.empty());
}

TEST_F(ControllerRoomLoginTest, DelegatesSeeTheFirstLoggedInReportWhileTheLoginIsStillAwaited) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    std::shared_ptr<ControllerConnectRoom> room = makeRoom();
    std::vector<bool> awaited;
    delegate->onRoomState = [&](streamer::ConnectionControllerRoomState) {
        awaited.push_back(room->needWaitResultOfLoginRoom());
    };
    (void)room->loginRoom(false, delegate);
    service.answer(0, FakeRoomService::room("token-1"));
    testLoop().drain();
    const auto handle = static_cast<uint32_t>(room->connectionHandle());
    engine().controllerRoomState(handle, 1, 0);
    engine().controllerRoomState(handle, 2, 7);
    testLoop().drain();
    EXPECT_THAT(awaited, ElementsAre(true, true));
    EXPECT_FALSE(room->needWaitResultOfLoginRoom());
    EXPECT_EQ(room->roomConnectedErrCode(), 7);
}

TEST_F(ControllerRoomLoginTest, EveryWaiterIsAnswered) {
    auto room = makeRoom();
    (void)room->loginRoom(false, nullptr);
    service.answer(0, FakeRoomService::room("token-1"));
    testLoop().drain();
    // Asked while the engine logs in: answered by the engine's report.
    auto duringEngineLogin = room->loginRoom(false, nullptr);
    EXPECT_EQ(service.requests.size(), 1u);
    engine().controllerRoomState(static_cast<uint32_t>(room->connectionHandle()), 2, 0);
    testLoop().drain();
    EXPECT_EQ(duringEngineLogin.value(), room->connectionHandle());

    // Waiting while the room is left: told the room has no handle.
    auto other = makeRoom("device-2");
    auto waiting = other->loginRoom(false, nullptr);
    other->exitRoom("test");
    testLoop().drain();
    EXPECT_EQ(waiting.error()->code(), ControllerConnectRoom::kNoHandle);

    // Waiting for a service that never answers: timed out.
    auto third = makeRoom("device-3");
    auto stuck = third->loginRoom(false, nullptr);
    testLoop().advance(ControllerConnectRoom::kWaiterTimeout);
    ASSERT_TRUE(stuck.error());
    EXPECT_TRUE(stuck.error()->is(PromiseError::domain, PromiseError::timedOut));
}

TEST_F(ControllerRoomLoginTest, ExitingTellsOnlyTheCallersOwnWaitersTheRoomHasGone) {
    auto room = makeRoom();
    auto session = std::make_shared<RecordingRoomDelegate>();
    auto transfer = std::make_shared<RecordingRoomDelegate>();
    auto sessionLogin = room->loginRoom(false, session);
    auto transferLogin = room->loginRoom(false, transfer);
    // The session reconnects by itself while the other window of the same device still logs in.
    room->exitRoom("reconnection", session.get());
    testLoop().drain();
    ASSERT_TRUE(sessionLogin.error());
    EXPECT_EQ(sessionLogin.error()->code(), ControllerConnectRoom::kNoHandle);
    EXPECT_TRUE(transferLogin.isPending());

    service.answer(0, FakeRoomService::room("token-1"));
    testLoop().drain();
    ASSERT_TRUE(transferLogin.value());
    EXPECT_EQ(*transferLogin.value(), room->connectionHandle());

    // Left by the registry (no caller), the room tells everyone.
    auto waiting = room->loginRoom(false, transfer);
    room->exitRoom("didLogOut");
    testLoop().drain();
    ASSERT_TRUE(waiting.error());
    EXPECT_EQ(waiting.error()->code(), ControllerConnectRoom::kNoHandle);
}

TEST_F(ControllerRoomLoginTest, AStateReportedAsSoonAsTheEngineLogsInIsNotLost) {
    engine().onLogin([](FakeEngine& e, uint32_t handle) {
        e.controller().OnRoomState(handle, 1, 0);
        e.controller().OnRoomState(handle, 2, 0);
    });
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = makeRoom();
    (void)room->loginRoom(false, delegate);
    service.answer(0, FakeRoomService::room("token-1"));
    testLoop().drain();
    settle();
    const std::string h = std::to_string(room->connectionHandle());
    EXPECT_THAT(delegate->events, ElementsAre("room 1 0 " + h, "room 2 0 " + h));
    EXPECT_EQ(room->roomConnectionState(), streamer::ConnectionControllerRoomState::loggedIn);
}

// The engine logs the room out (a refused token, a lost link it could not restore). A session answers by leaving the
// room and logging in afresh from its handler; that new login is not the one the report was about and must run on.
TEST_F(ControllerRoomLoginTest, ALoginStartedWhileALogOutIsHandledRunsOn) {
    struct Case {
        const char* name;
        // The logged-out room had been logged in, or its engine login was still awaited.
        bool wasLoggedIn;
    };
    for (const Case& c : {Case{"logged in", true}, Case{"engine login awaited", false}}) {
        SCOPED_TRACE(c.name);
        const size_t asked = service.requests.size();
        auto delegate = std::make_shared<RecordingRoomDelegate>();
        auto room = makeRoom();
        (void)room->loginRoom(false, delegate);
        service.answer(asked, FakeRoomService::room("token-1"));
        testLoop().drain();
        const auto oldHandle = static_cast<uint32_t>(room->connectionHandle());
        if (c.wasLoggedIn) {
            engine().controllerRoomState(oldHandle, 2, 0);
            testLoop().drain();
        }
        std::optional<Promise<uint64_t>> again;
        delegate->onRoomState = [&](streamer::ConnectionControllerRoomState state) {
            if (state != streamer::ConnectionControllerRoomState::logOut)
                return;
            room->exitRoom(std::string("reconnection"));
            again = room->loginRoom(false, delegate);
        };
        engine().controllerRoomState(oldHandle, 0, 1001);
        testLoop().drain();
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->isPending());
        EXPECT_TRUE(room->isLoggingRoom());
        ASSERT_EQ(service.requests.size(), asked + 2);

        service.answer(asked + 1, FakeRoomService::room("token-2"));
        testLoop().drain();
        ASSERT_TRUE(again->value()) << again->error()->description();
        EXPECT_NE(*again->value(), 0u);
        EXPECT_NE(*again->value(), oldHandle);
        EXPECT_EQ(*again->value(), room->connectionHandle());
        EXPECT_TRUE(room->needWaitResultOfLoginRoom());
    }
}

// Nobody logs in again: the login the report was about has failed, and whoever waits for it learns so.
TEST_F(ControllerRoomLoginTest, ALogOutDuringTheEngineLoginFailsItsWaiters) {
    auto room = makeRoom();
    (void)room->loginRoom(false, nullptr);
    service.answer(0, FakeRoomService::room("token-1"));
    testLoop().drain();
    auto waiting = room->loginRoom(false, nullptr);
    engine().controllerRoomState(static_cast<uint32_t>(room->connectionHandle()), 0, 1001);
    testLoop().drain();
    ASSERT_TRUE(waiting.error());
    EXPECT_EQ(waiting.error()->code(), ControllerConnectRoom::kNoHandle);
    EXPECT_FALSE(room->isLoggingRoom());
    EXPECT_EQ(room->roomConnectionState(), streamer::ConnectionControllerRoomState::logOut);
}

} // namespace
