/*
 * Checks the calls StreamerManager makes into the engine: their arguments, order and results, and
 * the log lines that go with them. A test scripts the fake engine's answers, calls the bridge and
 * then reads the recorded calls back. Sends and statistics need a handle registered on the
 * controller side with a delegate, and handle 0 stops each call that takes one before the engine.
 * Render calls reach the engine through a queue, so their test has to wait for them, while the
 * others read the record directly.
 */
#include "tests/Bridge/BridgeTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using ::testing::ElementsAre;

TEST_F(BridgeTest, TheInstanceIsOneAndHasItsTables) {
    EXPECT_EQ(&StreamerManager::share(), &StreamerManager::share());
    // The engine has both callback tables by the time a test runs, before any room is opened.
    EXPECT_NE(engine().controllerCallbacks_, nullptr);
    EXPECT_NE(engine().controlledCallbacks_, nullptr);
}

TEST_F(BridgeTest, InitializeAndFinalizeCallBothSidesControllerFirst) {
    // The two sides answer differently so that the test can tell whose result is returned. It is
    // the controller's; the controlled one appears only in the log.
    engine().setResult("initialize", -3);
    engine().setResult("controlled.initialize", 7);
    // A negative result is sign-extended into the unsigned return value, so -3 comes back as
    // 0xFFFFFFFFFFFFFFFD. A caller has to convert it to a signed type to see the error.
    EXPECT_EQ(bridge().initialize("/logs/streamerLog", "/logs/controlledLog", "/res/streamer-config.json"),
              static_cast<uint64_t>(int64_t(-3)));
    engine().setResult("finalize", 0);
    engine().setResult("controlled.finalize", 9);
    EXPECT_EQ(bridge().deleteSelf(), 0u);

    std::vector<std::string> order;
    for (const auto& call : engine().calls())
        order.push_back(call.name + " " + call.token);
    // The record keeps a log path in its token field. The finalize calls have none, hence the
    // trailing space.
    EXPECT_THAT(order, ElementsAre("initialize /logs/streamerLog", "controlled.initialize /logs/controlledLog",
                                   "finalize ", "controlled.finalize "));
    EXPECT_EQ(engine().calls("initialize")[0].reportUrl, "/res/streamer-config.json");
    EXPECT_TRUE(log.contains("StreamerMethod-> initialize -3, 7"));
    EXPECT_TRUE(log.contains("StreamerMethod-> finalize controller_result 0, controlled_result 9"));
}

TEST_F(BridgeTest, LoginHandsTheEngineTheWholeRoomRecord) {
    // A login without a delegate still opens a room and returns its handle.
    const uint64_t handle = bridge().loginRoomWithToken("tök", {"127.0.0.1:9000", "ws://backup:1/path"}, 5000, 2000,
                                                        "report-token", "https://report", nullptr);
    ASSERT_NE(handle, 0u);
    const auto call = engine().calls("loginRoom").at(0);
    EXPECT_EQ(call.token, "tök");
    EXPECT_THAT(call.servers, ElementsAre("127.0.0.1:9000", "ws://backup:1/path"));
    EXPECT_EQ(call.serverCount, 2u);
    EXPECT_EQ(call.connectTimeout, 5000);
    EXPECT_EQ(call.reconnectDelay, 2000);
    EXPECT_EQ(call.reportToken, "report-token");
    EXPECT_EQ(call.reportUrl, "https://report");
    EXPECT_TRUE(
        log.contains("StreamerMethod-> loginRoomWith serverList (127.0.0.1:9000, ws://backup:1/path) --> handle:" +
                     std::to_string(handle)));

    // An empty server list is handed over with a count of 0.
    bridge().createRoomWithToken("t", {}, -1, 0, "", "", nullptr);
    EXPECT_EQ(engine().calls("createRoom").at(0).serverCount, 0u);
}

TEST_F(BridgeTest, AnEmptyConnectHandsNullPointers) {
    auto delegate = std::make_shared<RecordingDelegate>();
    const uint64_t handle = login(delegate);
    bridge().connectForHandle(handle, std::nullopt, std::nullopt);
    // The length is given because the data has a zero byte in the middle; built from the literal
    // alone, the string would end after one byte.
    bridge().connectForHandle(handle, std::string("\x01\x00\x02", 3), std::string("session-1"));
    const auto calls = engine().calls("connect");
    ASSERT_EQ(calls.size(), 2u);
    // Absent values arrive as null pointers, not as pointers to empty strings, so the engine can
    // tell the two apart.
    EXPECT_TRUE(calls[0].appDataPointerNull);
    EXPECT_TRUE(calls[0].controlIdPointerNull);
    EXPECT_EQ(calls[1].appData, std::string("\x01\x00\x02", 3));
    EXPECT_EQ(calls[1].controlId, "session-1");
}

TEST_F(BridgeTest, HandleZeroReachesNothing) {
    RecordingContainer container;
    EXPECT_FALSE(bridge().startVideoRenderInView(container, nullptr, 0, 0));
    bridge().exitRoomForHandle(0);
    bridge().destroyRoomForHandle(0);
    bridge().connectForHandle(0, std::nullopt, std::nullopt);
    bridge().disconnectForHandle(0);
    bridge().startAudioRenderForHandle(0, 1);
    bridge().stopVideoRenderForHandle(0, 0);
    bridge().stopAudioRenderForHandle(0, 1);
    bridge().getConnectionStatsForHandle(0);
    bridge().releaseOpenglesInView(container, 0);
    bridge().setTransformFor(container, 0, 1, 1, 0, 0, 0, 0);
    // The text form of the control channel reports a refusal as no value; the other sends return
    // 22200.
    EXPECT_EQ(bridge().sendControlData("x", 1, 0), std::nullopt);
    EXPECT_EQ(bridge().sendPbControlData("x", 1, 0), 22200);
    EXPECT_EQ(bridge().sendTextData("x", 1, 0), 22200);
    EXPECT_EQ(bridge().sendPbTextData("x", 1, 0), 22200);
    EXPECT_EQ(bridge().sendBinaryData("x", 1, 0), 22200);
    EXPECT_EQ(bridge().sendFileData("x", 1, 0), 22200);

    // Gives work queued on the loop or made on an engine thread the chance to show itself before
    // the record is declared empty.
    testLoop().drain();
    engine().settle();
    EXPECT_EQ(container.created, 0);
    EXPECT_TRUE(engine().calls().empty());
    // Ignoring handle 0 is silent: not even a refusal is logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(BridgeTest, SendsNeedALiveControllerRegistration) {
    auto delegate = std::make_shared<RecordingDelegate>();
    const uint64_t handle = login(delegate);
    EXPECT_EQ(bridge().sendPbControlData("ab", 2, handle), 0);

    // Three ways to lack a live controller registration: a room that was exited, a login without a
    // delegate, and a room on the controlled side, whose delegate sits in the other registry.
    const uint64_t withoutDelegate = login(nullptr);
    const uint64_t controlled = bridge().createRoomWithToken("t", {}, 0, 0, "", "", delegate);
    bridge().exitRoomForHandle(handle);
    // Forgets the logins, the creation, the exit and the send that worked, so an empty record
    // afterwards speaks for the refused calls alone.
    engine().reset();

    for (uint64_t refused : {handle, withoutDelegate, controlled}) {
        EXPECT_EQ(bridge().sendControlData("x", 1, refused), std::nullopt);
        EXPECT_EQ(bridge().sendPbControlData("x", 1, refused), 22200);
        EXPECT_EQ(bridge().sendTextData("x", 1, refused), 22200);
        EXPECT_EQ(bridge().sendPbTextData("x", 1, refused), 22200);
        EXPECT_EQ(bridge().sendBinaryData("x", 1, refused), 22200);
        EXPECT_EQ(bridge().sendFileData("x", 1, refused), 22200);
        bridge().getConnectionStatsForHandle(refused);
    }
    EXPECT_TRUE(engine().calls().empty());
}

TEST_F(BridgeTest, SendsGoToTheirSlotsWithTheEnginesResult) {
    auto delegate = std::make_shared<RecordingDelegate>();
    const uint64_t handle = login(delegate);
    // Results are set per engine entry point. Both text sends use sendTextData, so both return
    // 3019.
    engine().setResult("sendTextData", 3019);

    // The text form of the control channel ignores the size; the others never pass their payload's end.
    EXPECT_EQ(bridge().sendControlData("0123456789", 3, handle), 0);
    // The size cuts the payload, so 4 of "abcdef" sends "abcd". A size past the end is limited to
    // the payload: 99 for "hello" sends 5 bytes.
    EXPECT_EQ(bridge().sendPbControlData("abcdef", 4, handle), 0);
    EXPECT_EQ(bridge().sendTextData("hello", 99, handle), 3019);
    EXPECT_EQ(bridge().sendPbTextData(std::string("\0\1", 2), 2, handle), 3019);
    EXPECT_EQ(bridge().sendBinaryData("bin", 3, handle), 0);
    EXPECT_EQ(bridge().sendFileData("block", 5, handle), 0);

    std::vector<std::string> sent;
    for (const auto& call : engine().calls())
        if (call.name.starts_with("send"))
            sent.push_back(call.name + ":" + call.bytes);
    // The length 15 is the 13 characters of "sendTextData:" plus the two payload bytes; without it
    // the string would stop at the zero byte.
    EXPECT_THAT(sent, ElementsAre("sendControlData:0123456789", "sendControlData:abcd", "sendTextData:hello",
                                  std::string("sendTextData:\0\1", 15), "sendBinaryData:bin", "sendFileData:block"));
    EXPECT_TRUE(log.contains("streamerMethod->sendTextData result 3019"));
    EXPECT_TRUE(log.contains("streamerMethod->sendPbControlData result 0"));
    // A successful send of the text form writes nothing.
    EXPECT_FALSE(log.contains("sendControlData: result"));
}

TEST_F(BridgeTest, RenderStartsOnTheRenderQueueWithTheRequestsFlag) {
    auto delegate = std::make_shared<RecordingDelegate>();
    const uint64_t handle = login(delegate);
    RecordingContainer container;
    RenderInfoModel original{2};

    // The false is no sign of failure: both calls return it although both place a view and start
    // rendering.
    EXPECT_FALSE(bridge().startVideoRenderInView(container, nullptr, handle, 0));
    // The flag comes from the request: no info gives 0, and the info built from 2 gives 1, as the
    // expected order shows.
    EXPECT_FALSE(bridge().startVideoRenderInView(container, &original, handle, 1));
    bridge().startAudioRenderForHandle(handle, 4);
    bridge().stopVideoRenderForHandle(handle, 1);
    bridge().stopAudioRenderForHandle(handle, 4);
    // The render calls may arrive after the bridge has returned. The last one requested is
    // awaited, and since they keep their order, the earlier ones are recorded by then.
    ASSERT_TRUE(testLoop().runUntil([] { return FakeEngine::shared().count("stopAudioRender") == 1; }));

    EXPECT_EQ(container.created, 1);
    EXPECT_EQ(container.reused, 1);
    EXPECT_EQ(container.lastHandle, handle);
    std::vector<std::string> order;
    for (const auto& call : engine().calls())
        if (call.name != "loginRoom")
            order.push_back(call.name + " " + std::to_string(call.track) + " " + std::to_string(call.renderFlag));
    EXPECT_THAT(order, ElementsAre("startVideoRender 0 0", "startVideoRender 1 1", "startAudioRender 4 0",
                                   "stopVideoRender 1 0", "stopAudioRender 4 0"));
    // The engine is handed the very pointer the container supplied.
    EXPECT_EQ(engine().calls("startVideoRender")[0].view, &container.storage);
}

TEST_F(BridgeTest, ReleaseAndTransformActOnlyOnARenderView) {
    RecordingContainer container;
    // Handle 5 was never logged in. Release and transform need a handle other than 0 and a render
    // view, but no registration.
    bridge().releaseOpenglesInView(container, 5);
    EXPECT_FALSE(container.released);
    bridge().setTransformFor(container, 5, 2, 2, 10, 20, 0, 0);
    EXPECT_FALSE(log.contains("setTransformFor"));

    container.firstIsRenderView = true;
    bridge().setTransformFor(container, 5, 2, 3, 10, 20, 1, 1);
    EXPECT_THAT(container.transform, ElementsAre(2, 3, 10, 20, 1, 1));
    EXPECT_TRUE(log.contains(
        "StreamerMethod-> setTransformFor transx:10.000000 transy:20.000000 scalex:2.000000 scale:3.000000"));
    bridge().releaseOpenglesInView(container, 5);
    EXPECT_TRUE(container.released);
    EXPECT_TRUE(engine().calls().empty());
}

TEST_F(BridgeTest, ExitAndDestroyEndTheRoomThenItsRegistration) {
    auto delegate = std::make_shared<RecordingDelegate>();
    const uint64_t handle = login(delegate);
    const uint64_t controlled = bridge().createRoomWithToken("t", {}, 0, 0, "", "", delegate);
    // A result other than 0 does not keep the registration: it is logged, and the delegate is
    // removed all the same.
    engine().setResult("exitRoom", 1);
    bridge().exitRoomForHandle(handle);
    bridge().destroyRoomForHandle(controlled);
    EXPECT_EQ(engine().count("exitRoom"), 1u);
    EXPECT_EQ(engine().count("destroyRoom"), 1u);
    EXPECT_FALSE(bridge().controllerDelegates().objectForKey(uint32_t(handle)));
    EXPECT_FALSE(bridge().controlledDelegates().objectForKey(uint32_t(controlled)));
    EXPECT_TRUE(log.contains("StreamerMethod-> exit room handle: " + std::to_string(handle) + ", result 1"));
    EXPECT_TRUE(log.contains("StreamerMethod-> destroy room handle " + std::to_string(controlled) + ", result:0"));
}

TEST_F(BridgeTest, DecodeCapabilityIsCopiedOrAbsent) {
    engine().setDecodeCapability(std::string("{\"decoders\":[\"h264\"]}"));
    EXPECT_EQ(bridge().getDecodeCapability(), "{\"decoders\":[\"h264\"]}");
    // The text is still set in the fake engine, so it is the result 8 that makes the answer
    // absent.
    engine().setResult("getDecodeCapability", 8);
    EXPECT_EQ(bridge().getDecodeCapability(), std::nullopt);
    EXPECT_TRUE(log.contains("StreamerMethod --> getDecodeCapability: result 8"));
}

TEST_F(BridgeTest, WithoutAHandlerLinesGoToTheConsole) {
    BridgeLog::uninstall();
    testing::internal::CaptureStderr();
    // No login came before, so this also shows that a disconnect is passed on for a handle without
    // a registration.
    bridge().disconnectForHandle(77);
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("StreamerMethod-> disconnect handle: 77, result 0"), std::string::npos);
}

TEST_F(BridgeTest, MemoryUsageReadsTheResidentSize) {
    EXPECT_GT(bridge().memoryUsage(), 0);
    EXPECT_TRUE(log.contains("Memory in use (in bytes): "));
    EXPECT_EQ(bridge().streamerVersion(), "V2.3.10");
    // Only the low 32 bits are kept: 0x100000007 becomes 7.
    EXPECT_EQ(StreamerManager::formatHandle(0x1'0000'0007ull), 7u);
}

} // namespace
