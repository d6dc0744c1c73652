#include "Common/ControllerRoom/ProbingViewModel.h"
#include "Platform/DispatchQueue.h"
#include "Proto/FeatureLevels.h"
#include "Proto/PbCodec.h"
#include "Proto/SessionMessages.h"
#include "tests/Common/ControllerRoom/RoomTestSupport.h"

#include <climits>
#include <memory>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using RoomConnectTest = RoomTest;

VexoPb_Message decodeSent(const FakeEngine::Call& call) {
    auto message = PbCodec::decode<VexoPb_Message>(call.bytes);
    EXPECT_TRUE(message) << call.name;
    return message.value_or(VexoPb_Message());
}

std::vector<FakeEngine::Call> sends() {
    std::vector<FakeEngine::Call> all;
    for (const auto& call : FakeEngine::shared().calls())
        if (call.name.starts_with("send"))
            all.push_back(call);
    return all;
}

TEST_F(RoomConnectTest, ConnectingALoggedInRoomHandsTheConnectDataToTheEngine) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = loggedInRoom(delegate);
    auto connect = room->startConnect(delegate, std::string("options"), std::string("session"));
    testLoop().drain();
    EXPECT_EQ(connect.value(), room->connectionHandle());
    EXPECT_TRUE(room->connecting());
    const auto call = engine().calls("connect").at(0);
    EXPECT_EQ(call.appData, "options");
    EXPECT_EQ(call.controlId, "session");

    // A second request while connecting waits for the connection.
    auto waiting = room->startConnect(delegate, std::nullopt, std::nullopt);
    EXPECT_TRUE(waiting.isPending());
    EXPECT_EQ(engine().count("connect"), 1u);
    engine().controllerPeerState(static_cast<uint32_t>(room->connectionHandle()), 5, 3);
    testLoop().drain();
    EXPECT_FALSE(room->connecting());
    EXPECT_EQ(room->peerConnectedErrCode(), 3);
}

TEST_F(RoomConnectTest, ASessionAskingWhileAnotherConnectsGetsTheHandleOnceThePeerConnects) {
    // A file-transfer window connects; a control window of the same device asks before the peer answered.
    auto files = std::make_shared<RecordingRoomDelegate>();
    auto room = loggedInRoom(files);
    (void)room->startConnect(files, std::nullopt, std::nullopt);
    auto control = std::make_shared<RecordingRoomDelegate>();
    auto joined = room->startConnect(control, std::nullopt, std::nullopt);
    testLoop().drain();
    EXPECT_TRUE(joined.isPending());

    engine().controllerPeerState(static_cast<uint32_t>(room->connectionHandle()), 5, 0);
    testLoop().drain();
    EXPECT_EQ(joined.value(), room->connectionHandle());
    EXPECT_EQ(engine().count("connect"), 1u);
}

TEST_F(RoomConnectTest, ARoomThatIsNotLoggedInLogsInAgainWithoutConnecting) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = makeRoom();
    service.autoReply = [](const API&) { return FakeRoomService::room("token-1"); };
    auto connect = room->startConnect(delegate, std::string("options"), std::nullopt);
    testLoop().drain();
    EXPECT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(connect.value(), room->connectionHandle());
    EXPECT_EQ(engine().count("connect"), 0u);

    // The session model connects when it sees the room logged in while the login is still awaited.
    delegate->onRoomState = [&](streamer::ConnectionControllerRoomState state) {
        if (state == streamer::ConnectionControllerRoomState::loggedIn && room->needWaitResultOfLoginRoom())
            (void)room->startConnect(delegate, std::string("options"), std::nullopt);
    };
    engine().controllerRoomState(static_cast<uint32_t>(room->connectionHandle()), 2, 0);
    testLoop().drain();
    EXPECT_EQ(engine().count("connect"), 1u);
}

TEST_F(RoomConnectTest, AConnectWaitingForAFailedLoginLearnsItsError) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = makeRoom();
    (void)room->loginRoom(false, nullptr);
    auto connect = room->startConnect(delegate, std::nullopt, std::nullopt);
    EXPECT_TRUE(connect.isPending());
    service.fail(0, FakeRoomService::serviceError(2001));
    testLoop().drain();
    EXPECT_EQ(connect.error()->code(), 2001);
}

TEST_F(RoomConnectTest, SendsCarryTheRoomsSequenceAcrossChannels) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = makeRoom();
    EXPECT_EQ(room->sentProtoBufControlMessage(SessionMessages::lockStateQuery()), 22201);
    EXPECT_EQ(room->sentPbSeq(), 0);
    room = loggedInRoom(delegate);
    testLoop().manualClock().setWallStart(1767225600.75);

    EXPECT_EQ(room->sentProtoBufControlMessage(SessionMessages::lockStateQuery()), 0);
    EXPECT_EQ(room->sentProtocolBufferTextMessage(SessionMessages::metricsQuestion()), 0);
    room->exitRoom("gone for a moment");
    EXPECT_EQ(room->sentFileTransferMessage(SessionMessages::lockStateQuery()), 22201);
    room = nullptr;

    const auto sent = sends();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "sendControlData");
    EXPECT_EQ(sent[1].name, "sendTextData");
    EXPECT_EQ(decodeSent(sent[0]).seq(), 0);
    EXPECT_EQ(decodeSent(sent[1]).seq(), 1);
    EXPECT_EQ(decodeSent(sent[0]).timestamp(), 1767225600);
}

TEST_F(RoomConnectTest, TheCounterIsNeverResetAndSkipsFailedSends) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = connectedRoom(delegate);
    const int64_t start = room->sentPbSeq();
    engine().setResult("sendTextData", 3019);
    EXPECT_EQ(room->sentProtocolBufferTextMessage(SessionMessages::lockStateQuery()), 3019);
    EXPECT_EQ(room->sentFileTransferMessage(SessionMessages::lockStateQuery()), 0);
    const auto sent = sends();
    EXPECT_EQ(decodeSent(sent.back()).seq(), start + 1);
}

TEST_F(RoomConnectTest, AMessageThatCannotBeEncodedIsNotSentAndSaysSo) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = connectedRoom(delegate);
    const size_t before = sends().size();
    VexoPb_Message message;
    // One 4 MiB text held 600 times by a list: the message is past the 2 GiB the format can carry while only one
    // copy of the text exists. The list gives its entries back before the message goes, so the text is freed once.
    auto* list = message.mutable_bexa_operate()
                     ->mutable_setting_range()
                     ->mutable_performance_list()
                     ->mutable_list_range_custom_cpu();
    auto text = std::make_unique<std::string>(4u << 20, 'x');
    constexpr int kHolders = 600;
    for (int i = 0; i < kHolders; ++i)
        list->AddAllocated(text.get());
    ASSERT_GT(message.ByteSizeLong(), size_t(INT_MAX));
    const int sent = room->sendStampingInPlace(SentProtoBufMessageChannel::control, message);
    for (int i = 0; i < kHolders; ++i)
        (void)list->ReleaseLast();
    EXPECT_EQ(sent, ControllerConnectRoom::kSerializingFailed);
    EXPECT_EQ(sends().size(), before);
}

TEST_F(RoomConnectTest, AnEchoRequestIsAnsweredWithItsSequenceAndOurLevels) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = loggedInRoom(delegate);
    VexoPb_Message request = SessionMessages::echoRequest();
    request.set_seq(41);
    engine().controllerData(static_cast<uint32_t>(room->connectionHandle()), QuarnChannelControl,
                            PbCodec::encode(request));
    testLoop().drain();
    const auto sent = sends();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "sendControlData");
    const VexoPb_Message answer = decodeSent(sent[0]);
    EXPECT_EQ(answer.simple_action().action(), VexoPb_SimpleAction::ACTION_TYPE_ECHO_RESPONSE);
    EXPECT_EQ(answer.simple_action().args(), R"({"seq":41})");
    EXPECT_EQ(FeatureLevels::fromFlag(answer.simple_action().feature_flag()), FeatureLevels::own());
    EXPECT_THAT(delegate->events, ElementsAre("room 2 0 " + std::to_string(room->connectionHandle()), "pb control",
                                              "raw control " + std::to_string(PbCodec::encode(request).size()) + " " +
                                                  std::to_string(PbCodec::encode(request).size())));
}

TEST_F(RoomConnectTest, OnlyTheFirstEchoAnswerAfterAStartHandsOverTheLevels) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = connectedRoom(delegate);
    VexoPb_Message answer = SessionMessages::echoResponse(0);
    answer.mutable_simple_action()->mutable_feature_flag()->set_ff_capture_setting(5);
    const auto handle = static_cast<uint32_t>(room->connectionHandle());
    engine().controllerData(handle, QuarnChannelControl, PbCodec::encode(answer));
    answer.mutable_simple_action()->mutable_feature_flag()->set_ff_capture_setting(6);
    engine().controllerData(handle, QuarnChannelControl, PbCodec::encode(answer));
    testLoop().drain();
    EXPECT_EQ(delegate->count("echo "), 1u);
    EXPECT_EQ(delegate->count("echo 5"), 1u);
    EXPECT_EQ(room->serverFeatureList()->ff_capture_setting(), 6);
    EXPECT_TRUE(room->probingViewModel().isReady());

    // An answer without levels counts as all levels 0.
    VexoPb_Message bare;
    bare.mutable_simple_action()->set_action(VexoPb_SimpleAction::ACTION_TYPE_ECHO_RESPONSE);
    engine().controllerData(handle, QuarnChannelControl, PbCodec::encode(bare));
    testLoop().drain();
    EXPECT_EQ(FeatureLevels::fromFlag(*room->serverFeatureList()), FeatureLevels{});
}

TEST_F(RoomConnectTest, TextOnAChannelReachesTheTextPathAndCursorNoticesLogNothing) {
    RoomLog log;
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = loggedInRoom(delegate);
    delegate->events.clear();
    const auto handle = static_cast<uint32_t>(room->connectionHandle());
    engine().controllerData(handle, QuarnChannelControl, R"({"type":"cursor_change","id":3})");
    engine().controllerData(handle, QuarnChannelText, "plain clipboard text");
    engine().controllerData(handle, QuarnChannelText, std::string("\xff\x01\x02", 3));
    testLoop().drain();
    EXPECT_THAT(delegate->events, ElementsAre(R"(text control {"type":"cursor_change","id":3})", "raw control 31 31",
                                              "text text plain clipboard text", "raw text 20"));
    const auto errors = log.matching("无法转换 pb");
    ASSERT_EQ(errors.size(), 2u);
    // The bytes themselves never reach the log.
    EXPECT_EQ(errors[0].find("plain clipboard text"), std::string::npos);
}

TEST_F(RoomConnectTest, ABigPacketIsDecodedOffTheMainQueueAndWhatCameAfterItWaitsForIt) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = loggedInRoom(delegate);
    delegate->events.clear();
    const auto handle = static_cast<uint32_t>(room->connectionHandle());
    VexoPb_Message big;
    auto* answer = big.mutable_rpc_response()->mutable_file_transfer_ftp_response()->mutable_receive_response();
    for (int i = 0; i < 40000; ++i)
        answer->add_files()->set_rel_path("Photos/2020/picture-" + std::to_string(i) + ".jpg");
    const std::string bytes = PbCodec::encode(big);
    ASSERT_GE(bytes.size(), size_t(1) << 20);
    VexoPb_Message screens;
    screens.mutable_screens();
    const std::string small = PbCodec::encode(screens);

    engine().controllerData(handle, QuarnChannelText, bytes);
    engine().controllerData(handle, QuarnChannelControl, small);
    // Queued behind the two packets: it runs before the big one is handed on, since that one is decoded first.
    DispatchQueue::main().async([&] { delegate->events.push_back("main queue free"); });
    ASSERT_TRUE(testLoop().runUntil([&] { return delegate->count("raw control") == 1; }));
    EXPECT_THAT(delegate->events,
                ElementsAre("main queue free", "pb text", "raw text " + std::to_string(bytes.size()), "pb control",
                            "raw control " + std::to_string(small.size()) + " " + std::to_string(small.size())));
    ASSERT_EQ(delegate->messages.size(), 2u);
    EXPECT_EQ(delegate->messages[0].rpc_response().file_transfer_ftp_response().receive_response().files_size(), 40000);
}

// Packets waiting behind a big decode when the room is left belong to the room that was left.
TEST_F(RoomConnectTest, PacketsWaitingBehindABigDecodeAreDroppedWhenTheRoomIsLeft) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = loggedInRoom(delegate);
    delegate->events.clear();
    const auto handle = static_cast<uint32_t>(room->connectionHandle());
    VexoPb_Message big;
    auto* answer = big.mutable_rpc_response()->mutable_file_transfer_ftp_response()->mutable_receive_response();
    for (int i = 0; i < 40000; ++i)
        answer->add_files()->set_rel_path("Photos/2020/picture-" + std::to_string(i) + ".jpg");
    VexoPb_Message screens;
    screens.mutable_screens();

    engine().controllerData(handle, QuarnChannelText, PbCodec::encode(big));
    engine().controllerData(handle, QuarnChannelControl, PbCodec::encode(screens));
    // Queued behind both packets, and before the decode's hand-over, which is posted only once it is done.
    DispatchQueue::main().async([&] { room->exitRoom("left"); });
    bool decodesDone = false;
    ASSERT_TRUE(testLoop().runUntil([&] { return engine().count("exitRoom") > 0; }));
    DispatchQueue::global().barrierAsync([&] { DispatchQueue::main().async([&] { decodesDone = true; }); });
    ASSERT_TRUE(testLoop().runUntil([&] { return decodesDone; }));
    testLoop().drain();
    EXPECT_EQ(delegate->count("raw text"), 0u);
    EXPECT_EQ(delegate->count("raw control"), 0u);
    EXPECT_EQ(delegate->count("pb "), 0u);
}

TEST_F(RoomConnectTest, ARoomAlreadyConnectedReplaysItsStateToTheNewcomerOnly) {
    auto first = std::make_shared<RecordingRoomDelegate>();
    auto room = connectedRoom(first);
    const auto handle = static_cast<uint32_t>(room->connectionHandle());
    engine().onEngineThread([&] {
        engine().controller().OnReceiveMediaTrack(handle, R"({"type":"audio","track_index":4})");
        engine().controller().OnReceiveMediaTrack(handle, R"({"type":"video","track_index":2})");
    });
    testLoop().drain();
    first->events.clear();

    auto second = std::make_shared<RecordingRoomDelegate>();
    auto connect = room->startConnect(second, std::nullopt, std::nullopt);
    const std::string h = std::to_string(handle);
    EXPECT_THAT(second->events,
                ElementsAre("handle " + h, "room 2 0 " + h, "peer 5 0 " + h, "track 1 4", "track 0 2", "ready 0 none"));
    testLoop().drain();
    EXPECT_EQ(connect.value(), handle);
    EXPECT_THAT(first->events, IsEmpty());
    EXPECT_EQ(engine().count("connect"), 1u);
}

TEST_F(RoomConnectTest, TheLastLiveWindowDisconnectsThePeer) {
    auto first = std::make_shared<RecordingRoomDelegate>();
    auto room = connectedRoom(first);
    auto second = std::make_shared<RecordingRoomDelegate>();
    (void)room->startConnect(second, std::nullopt, std::nullopt);

    room->disConnect(first, "window closed");
    EXPECT_EQ(engine().count("disconnect"), 0u);
    EXPECT_EQ(room->peerConnectionState(), streamer::ConnectionPeerConnectionState::connected);
    second.reset();
    room->disConnect(nullptr, "gone");
    EXPECT_EQ(engine().count("disconnect"), 1u);
    EXPECT_EQ(room->peerConnectionState(), streamer::ConnectionPeerConnectionState::disconnected);
    // The engine room stays logged in.
    EXPECT_EQ(engine().count("exitRoom"), 0u);
}

TEST_F(RoomConnectTest, PeerStatesDriveProbing) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = loggedInRoom(delegate);
    (void)room->startConnect(delegate, std::nullopt, std::nullopt);
    const auto handle = static_cast<uint32_t>(room->connectionHandle());
    engine().controllerPeerState(handle, 5, 0);
    testLoop().drain();
    EXPECT_TRUE(room->probingViewModel().isProbing());

    engine().controllerPeerState(handle, 1, 0);
    testLoop().drain();
    EXPECT_FALSE(room->probingViewModel().isProbing());

    (void)room->startConnect(delegate, std::nullopt, std::nullopt);
    engine().controllerPeerState(handle, 1, 0);
    testLoop().drain();
    // Connecting stops probing and leaves the connect running.
    EXPECT_TRUE(room->connecting());
    engine().controllerPeerState(handle, 6, 3021);
    testLoop().drain();
    EXPECT_FALSE(room->connecting());
}

TEST_F(RoomConnectTest, TracksAndPassedOnCallbacksReachTheRegisteredObjects) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = loggedInRoom(delegate);
    (void)room->startConnect(delegate, std::nullopt, std::nullopt);
    delegate->events.clear();
    const auto handle = static_cast<uint32_t>(room->connectionHandle());
    engine().onEngineThread([&] {
        engine().controller().OnReceiveMediaTrack(handle, R"({"type":"video","track_index":1})");
        engine().controller().OnReceiveMediaTrack(handle, R"({"type":"video","track_index":3})");
        engine().controller().OnReceiveMediaTrack(handle, R"({"type":"audio","track_index":5})");
        engine().controller().OnSignalPush(handle, "{}");
        engine().controller().OnEventReport(handle, "ev", 2, nullptr, 0);
    });
    testLoop().drain();
    EXPECT_THAT(room->videoTrackIndexs(), ElementsAre(1u, 3u));
    EXPECT_EQ(room->audioTrackIndex(), 5u);
    // Event reports stop at the room.
    EXPECT_THAT(delegate->events, ElementsAre("track 0 1", "track 0 3", "track 1 5", "push {}"));

    // A new connect forgets the announced video tracks.
    (void)room->startConnect(delegate, std::nullopt, std::nullopt);
    EXPECT_THAT(room->videoTrackIndexs(), IsEmpty());
}

TEST_F(RoomConnectTest, BulkPayloadsStayOutOfTheMessageLog) {
    RoomLog log;
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = loggedInRoom(delegate);

    VexoPb_Message block;
    block.mutable_rpc_request()->mutable_file_transfer_ftp_request()->mutable_file_block();
    VexoPb_Message ask;
    ask.mutable_rpc_request()->mutable_file_transfer_ftp_request()->mutable_file_ask();
    EXPECT_EQ(room->sentFileTransferMessage(block), 0);
    EXPECT_EQ(room->sentProtoBufControlMessage(ask), 0);
    EXPECT_EQ(log.matching("🅿️ Room- sentProtocolBufferfileMessage: ").size(), 0u);
    EXPECT_EQ(log.matching("🅿️ Room- sentProtocolBuffercontrolMessage: ").size(), 1u);

    const auto handle = static_cast<uint32_t>(room->connectionHandle());
    VexoPb_Message screens;
    screens.mutable_screens();
    VexoPb_Message cursor;
    cursor.mutable_system_state_change()->mutable_cursor_shape();
    VexoPb_Message lock;
    lock.mutable_system_state_change()->mutable_sd_state();
    for (const auto& message : {screens, cursor, lock})
        engine().controllerData(handle, QuarnChannelControl, PbCodec::encode(message));
    testLoop().drain();
    const auto received = log.matching("🅿️ Room- 🅿️ Room- streamerDidReceiveControlData pb: ");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0].find("screens"), std::string::npos);
    EXPECT_NE(received[1].find("systemStateChange"), std::string::npos);
    EXPECT_EQ(log.matching("cursorShape").size(), 0u);
}

} // namespace

namespace {

// The one state value walks through login and connect and keeps its handle until the room is left.
TEST_F(RoomConnectTest, TheLinkStateFollowsLoginConnectAndExit) {
    using Phase = RoomLinkState::Phase;
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = makeRoom();
    EXPECT_EQ(room->linkState().phase(), Phase::idle);

    auto login = room->loginRoom(false, delegate);
    EXPECT_EQ(room->linkState().phase(), Phase::fetchingToken);
    EXPECT_EQ(room->linkState().handle(), 0u);
    service.answer(0, FakeRoomService::room("token-1"));
    testLoop().drain();
    EXPECT_EQ(room->linkState().phase(), Phase::engineLogin);
    const uint64_t handle = room->linkState().handle();
    EXPECT_NE(handle, 0u);

    engine().controllerRoomState(static_cast<uint32_t>(handle), 2, 0);
    testLoop().drain();
    EXPECT_EQ(room->linkState().phase(), Phase::idle);
    EXPECT_EQ(room->linkState().handle(), handle);

    auto connect = room->startConnect(delegate, std::nullopt, std::nullopt);
    EXPECT_EQ(room->linkState().phase(), Phase::connecting);
    engine().controllerPeerState(static_cast<uint32_t>(handle), 5, 0);
    testLoop().drain();
    EXPECT_EQ(room->linkState().phase(), Phase::idle);
    EXPECT_EQ(room->linkState().handle(), handle);

    room->exitRoom("test");
    EXPECT_EQ(room->linkState().phase(), Phase::idle);
    EXPECT_EQ(room->linkState().handle(), 0u);
}

} // namespace
