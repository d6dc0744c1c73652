/*
 * Calls the bridge's callback tables from threads of the fake engine and checks what a recording
 * delegate and the log receive. A test makes its calls inside onEngineThread, which returns once
 * its thread has ended, then drains the main loop, where the delegate's methods run, and compares
 * the event strings. Controller and controlled rooms have tables and registries of their own, so a
 * room's callbacks go to the delegate registered on their side. The last two tests use the plain
 * fixture because they need callbacks to arrive while a room is still being opened.
 */
#include "tests/Bridge/BridgeTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StreamerCallbackTest : public BridgeTest {
protected:
    // The fixture holds the only strong reference of the test, so resetting it is enough to
    // release the delegate.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    uint32_t handle = 0;

    void SetUp() override {
        BridgeTest::SetUp();
        // The bridge hands out 64-bit handles while the engine's callbacks take 32 bits, so the
        // value is narrowed once here.
        handle = static_cast<uint32_t>(login(delegate));
        // Drops the lines the login wrote, so that the log checks see what the test's own calls
        // caused.
        log.clear();
    }
    const ControllerCallback& controller() { return engine().controller(); }
    const ControlledCallback& controlled() { return engine().controlled(); }
};

TEST_F(StreamerCallbackTest, EveryControllerCallbackReachesTheDelegateOnTheMainThreadInOrder) {
    const ViewPortModel viewPort{0, 0, 1920, 1080, 0, 0};
    // The thread is joined before this returns, so the lambda may capture locals by reference and
    // pass the address of viewPort.
    engine().onEngineThread([&] {
        controller().OnRoomState(handle, 1, 0);
        controller().OnRoomState(handle, 2, 0);
        controller().OnPeerConnectionState(handle, 5, 12);
        controller().OnReceiveMediaTrack(handle, R"({"type":"video","track_index":2})");
        controller().OnFrameChange(handle, 1, 2, 3, 2, &viewPort);
        controller().OnSignalPush(handle, R"({"type":"device_unbind"})");
        controller().OnNatInfo(handle, "nat");
        controller().OnEventReport(handle, "ev", 2, nullptr, 0);
        controller().OnDualNegotiateCapability(handle, "{}");
        controller().OnQosStats(handle, R"({"local_ip":"10.0.0.1"})");
    });
    // The engine thread has finished, yet nothing was delivered: the callbacks only queue tasks,
    // and the delegate runs when the loop is drained.
    EXPECT_THAT(delegate->events, IsEmpty());
    testLoop().drain();
    const std::string h = std::to_string(handle);
    EXPECT_THAT(delegate->events, ElementsAre("room 1 0 " + h, "room 2 0 " + h, "peer 5 12 " + h, "track 0 2",
                                              "frame 1 2 3 2 1920x1080 " + h, R"(push {"type":"device_unbind"})",
                                              "nat nat", "event ev 2 <none> 0", "negotiate {}", "stats"));
    EXPECT_TRUE(delegate->allOnMainThread);
    EXPECT_EQ(delegate->stats.at(0).localIpAddress, "10.0.0.1");
    EXPECT_TRUE(log.contains("StreamerCallback-->onControllerRoomState handle:" + h +
                             ", state:kController-room-state-ConnectionControllerRoomLoggedIn, error_code:0"));
    // One negotiate callback writes both lines, which differ in their arrow and punctuation. A log
    // search for one form does not find the other.
    EXPECT_TRUE(log.contains("StreamerCallback-->onDualNegotiateCapability handle:" + h + ","));
    EXPECT_TRUE(log.contains("StreamerCallback --> onDualNegotiateCapability: handle:" + h + ","));
}

TEST_F(StreamerCallbackTest, MediaTrackTextsBecomeKindAndIndex) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Only the text "video" gives kind 0. A number as type falls back to kind 1, and an index
    // given as the text "3" becomes 0, not 3. Text that is not JSON still produces an event, with
    // the same fallbacks "1 0".
    for (const Case& c : {Case{R"({"type":"video","track_index":2})", "track 0 2"},
                          Case{R"({"type":"audio","track_index":1})", "track 1 1"},
                          Case{R"({"type":5,"track_index":"3"})", "track 1 0"}, Case{"not json", "track 1 0"}}) {
        // The cases share the fixture's delegate, so the events of the case before have to go
        // first.
        delegate->events.clear();
        engine().onEngineThread([&] { controller().OnReceiveMediaTrack(handle, c.json); });
        testLoop().drain();
        EXPECT_THAT(delegate->events, ElementsAre(c.expected)) << c.json;
    }
    EXPECT_TRUE(log.contains("StreamerCallback --> onReceiveMediaTrack: handle:" + std::to_string(handle) +
                             ",type:0, track_index:2"));
}

TEST_F(StreamerCallbackTest, AHandleWithoutDelegateGetsOnlyItsStateLines) {
    // The engine counts its handles upwards, so a number this far above the latest one belongs to
    // no room.
    const uint32_t stranger = handle + 1000;
    engine().onEngineThread([&] {
        controller().OnRoomState(stranger, 2, 0);
        controller().OnReceiveMediaTrack(stranger, R"({"type":"video","track_index":0})");
        controller().OnSignalPush(stranger, "{}");
    });
    testLoop().drain();
    EXPECT_THAT(delegate->events, IsEmpty());
    EXPECT_TRUE(log.contains("onControllerRoomState handle:" + std::to_string(stranger)));
    // The room state line is written whether or not a delegate exists, but the media track line
    // appears only when one is found.
    EXPECT_FALSE(log.contains("onReceiveMediaTrack"));
}

TEST_F(StreamerCallbackTest, StatesOutsideTheEnumerationAreLoggedAsUnknownAndDeliveredAsTheyCame) {
    engine().onEngineThread([&] { controller().OnRoomState(handle, 7, -2); });
    testLoop().drain();
    // The raw 7 and the negative error code pass through unchanged; only the log replaces the
    // state with a name.
    EXPECT_THAT(delegate->events, ElementsAre("room 7 -2 " + std::to_string(handle)));
    EXPECT_TRUE(log.contains("state:kController-room-state-unknow: 7, error_code:-2"));
}

TEST_F(StreamerCallbackTest, DataIsCopiedAndEmptyDataArrivesEmpty) {
    std::string buffer = "abc";
    engine().onEngineThread([&] {
        controller().OnReceiveControlData(handle, reinterpret_cast<const uint8_t*>(buffer.data()), 3);
        // Overwrites the bytes after the first callback has returned and before its task runs. The
        // delegate still sees "abc", so the bytes must be copied inside the callback. The later
        // calls read "xyz" and deliver its first two bytes and its first byte.
        buffer = "xyz";
        // A null pointer with length 0 is valid empty data and is delivered. The same pointer with
        // a length above 0 is refused, as the next test shows.
        controller().OnReceiveTextData(handle, nullptr, 0);
        controller().OnReceiveFileData(handle, reinterpret_cast<const uint8_t*>(buffer.data()), 2);
        controller().OnReceiveBinaryData(handle, reinterpret_cast<const uint8_t*>(buffer.data()), 1);
    });
    testLoop().drain();
    EXPECT_THAT(delegate->events, ElementsAre("control", "text", "file", "binary"));
    EXPECT_THAT(delegate->data, ElementsAre("abc", "", "xy", "x"));
    EXPECT_THAT(delegate->lengths, ElementsAre(3, 0, 2, 1));
    EXPECT_TRUE(log.contains("StreamerCallback --> onReceiveFileData: handle:" + std::to_string(handle) + ", size: 2"));
}

TEST_F(StreamerCallbackTest, TextThatIsNotUtf8IsDroppedWithTheFailureLine) {
    engine().onEngineThread([&] {
        // Neither 0xff nor 0xfe can occur in UTF-8, so no string can be made of them.
        controller().OnSignalPush(handle, "\xff\xfe");
        controller().OnSignalPush(handle, nullptr);
        controller().OnReceiveControlData(handle, nullptr, 4);
    });
    testLoop().drain();
    EXPECT_THAT(delegate->events, IsEmpty());
    // The failure line names the delegate's method, onPush, and not the engine's slot,
    // OnSignalPush.
    EXPECT_TRUE(log.contains("StreamerManager Data -> String Failed ❌❌❌❌❌ [onPush]"));
    EXPECT_TRUE(log.contains("StreamerManager Data -> String Failed ❌❌❌❌❌ [onReceiveControlData]"));
}

TEST_F(StreamerCallbackTest, AReleasedDelegateReceivesNothing) {
    std::weak_ptr<RecordingDelegate> weak = delegate;
    // The handle stays registered while its delegate goes away. The weak pointer checked at the
    // end shows that neither the registry nor the queued task kept it alive.
    delegate.reset();
    engine().onEngineThread([&] { controller().OnRoomState(handle, 2, 0); });
    testLoop().drain();
    EXPECT_TRUE(weak.expired());
}

TEST_F(StreamerCallbackTest, AControlledPushIsLookedUpWhenItsTaskRuns) {
    auto controlledDelegate = std::make_shared<RecordingDelegate>();
    const auto room = static_cast<uint32_t>(bridge().createRoomWithToken("t", {}, 0, 0, "", "", controlledDelegate));
    engine().onEngineThread([&] {
        // Both pushes are queued while their rooms exist, and both rooms end before the loop runs.
        // The controlled one finds no registration any more and is lost; the controller one found
        // its delegate during the callback and is still delivered.
        controlled().OnSignalPush(room, "gone-before");
        controller().OnSignalPush(handle, "looked-up");
    });
    bridge().destroyRoomForHandle(room);
    bridge().exitRoomForHandle(handle);
    // Draining before the two rooms end would deliver both pushes and hide the difference.
    testLoop().drain();
    EXPECT_THAT(controlledDelegate->events, IsEmpty());
    EXPECT_THAT(delegate->events, ElementsAre("push looked-up"));
}

TEST_F(StreamerCallbackTest, ControlledCallbacksReachTheControlledRegistry) {
    auto controlledDelegate = std::make_shared<RecordingDelegate>();
    const auto room = static_cast<uint32_t>(bridge().createRoomWithToken("t", {}, 0, 0, "", "", controlledDelegate));
    const std::string bytes = "hi";
    engine().onEngineThread([&] {
        controlled().OnRoomState(room, 2, 0);
        controlled().OnPeerConnectionState(room, 5, 0);
        controlled().OnReceiveControlData(room, reinterpret_cast<const uint8_t*>(bytes.data()), 2);
        controlled().OnReceiveBinaryData(room, reinterpret_cast<const uint8_t*>(bytes.data()), 1);
        controlled().OnSignalPush(room, "p");
        controlled().OnQosStats(room, R"({"media_stream":[{"jank":3}]})");
        controlled().OnEventReport(room, "e", 1, "{}", 2);
        // Slots the program leaves to the engine.
        controlled().OnReceiveTextData(room, reinterpret_cast<const uint8_t*>(bytes.data()), 2);
        controlled().OnReceiveFileData(room, reinterpret_cast<const uint8_t*>(bytes.data()), 2);
    });
    testLoop().drain();
    const std::string h = std::to_string(room);
    // Seven events for nine calls: the text and file data passed to the last two slots reach no
    // delegate.
    EXPECT_THAT(controlledDelegate->events, ElementsAre("controlledRoom 2 0 " + h, "controlledPeer 5 0 " + h, "control",
                                                        "binary", "push p", "stats", "event e 1 {} 2"));
    EXPECT_EQ(controlledDelegate->stats.at(0).media_streams->at(0).currentJank, 3);
    // The controller delegate is registered all the while and must not see events of the
    // controlled side.
    EXPECT_THAT(delegate->events, IsEmpty());
    EXPECT_TRUE(log.contains("StreamerCallback-->onControlledRoomState handle:" + h +
                             ", state:kControlled-room-state-ConnectionControlledRoomCreated, error_code:0"));
}

TEST_F(BridgeTest, AStateReportedAtOnceAfterLoginWaitsForTheRegistration) {
    // The engine reports from its own thread while the login call is still registering the delegate.
    engine().onLogin([](FakeEngine& e, uint32_t handle) {
        e.controller().OnRoomState(handle, 1, 0);
        e.controller().OnRoomState(handle, 2, 0);
    });
    // Whether the callbacks overlap the registration depends on thread timing, so the login is
    // repeated. The script stays set and runs for each of the 20 logins.
    for (int i = 0; i < 20; ++i) {
        auto delegate = std::make_shared<RecordingDelegate>();
        const uint64_t handle = login(delegate);
        // Joins the engine's threads first, so that both states are queued before the drain;
        // otherwise the drain could run too early and find nothing.
        engine().settle();
        testLoop().drain();
        const std::string h = std::to_string(handle);
        EXPECT_THAT(delegate->events, ElementsAre("room 1 0 " + h, "room 2 0 " + h));
    }
}

// The engine's creating calls run outside the registries' locks: while one is still inside the engine, the
// callbacks of rooms already registered (on the engine's threads, which the call waits for) are delivered.
TEST_F(BridgeTest, CallbacksOfOtherRoomsRunWhileALoginOrCreationIsInTheEngine) {
    auto first = std::make_shared<RecordingDelegate>();
    const uint64_t firstHandle = login(first);
    auto device = std::make_shared<RecordingDelegate>();
    const uint64_t deviceHandle = bridge().createRoomWithToken("t", {}, 5000, 0, "", "", device);
    // Set after the first two rooms are open, so it runs for the next login and the next creation
    // only. Each run reports one state to both rooms, which is why each delegate expects its event
    // twice.
    engine().insideOpen([&](FakeEngine& e, uint32_t) {
        // This call waits for the callback's thread. If the bridge held a registry lock across the
        // engine call, the callback would wait for that lock and the two would hang, so a
        // regression shows as a test that never ends.
        e.controllerRoomState(uint32_t(firstHandle), 2);
        e.controlledRoomState(uint32_t(deviceHandle), 2);
    });
    auto second = std::make_shared<RecordingDelegate>();
    const uint64_t secondHandle = login(second);
    bridge().createRoomWithToken("t", {}, 5000, 0, "", "", std::make_shared<RecordingDelegate>());
    testLoop().drain();
    EXPECT_NE(secondHandle, 0u);
    EXPECT_THAT(first->events,
                ElementsAre("room 2 0 " + std::to_string(firstHandle), "room 2 0 " + std::to_string(firstHandle)));
    const std::string d = std::to_string(deviceHandle);
    EXPECT_THAT(device->events, ElementsAre("controlledRoom 2 0 " + d, "controlledRoom 2 0 " + d));
}

} // namespace
