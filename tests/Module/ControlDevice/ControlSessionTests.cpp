// One control session against the fake engine and a fake service: connect data, the reconnect rule, the first
// frame, statistics, teardown and the picture configuration, on the manual clock.

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Common/Storage/UserDefaultsManager.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/SystemCrashDelegate.h"
#include "Common/Tools/SystemCrashMonitor.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "Platform/Paths.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"
#include "Resources/LocalizedTable.h"
#include "tests/Common/ControllerRoom/RoomTestSupport.h"
#include "tests/Module/ControlDevice/ControlSessionFixture.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"

#include <thread>

namespace {

using ::testing::ElementsAre;
using PeerState = streamer::ConnectionPeerConnectionState;
using RoomState = streamer::ConnectionControllerRoomState;

// The window closes once the toast's time is over.
constexpr double kToastTime = 1.3;

TEST_F(ControlSessionTest, FirstConnectDataCarryTheSavedPictureAndTheEnginesDecoders) {
    CustomVideoConfig config;
    config.fps = 45;
    config.startCustomBitrate = true;
    config.customBitrateValue = 500;
    config.color = ColorSettingType::trueColor;
    config.resolution = VideoResolution{-1, -1};
    CustomVideoConfigStore::store("device-1", config);
    engine().setDecodeCapability(R"({"H264":[{"width":1920,"height":1080,"fps":0,"chroma_sampling":1}],)"
                                 R"("H265":[{"width":3840,"height":2160,"fps":30,"chroma_sampling":3}]})");
    makeManager();
    connect();

    const auto call = engine().calls("connect").at(0);
    EXPECT_EQ(call.controlId, manager->sessionId);
    VexoPb_ConnectOptions options;
    ASSERT_TRUE(call.appData && options.ParseFromString(*call.appData));
    EXPECT_EQ(options.capture_type(), 1);
    EXPECT_EQ(options.type_value(), -1);
    EXPECT_EQ(options.client_type(), 4);
    EXPECT_FALSE(options.force_virtual_display());
    EXPECT_EQ(options.control_connect_type(), vexo_pb::ControlConnectType_Normal);
    const auto& params = options.capture_params();
    EXPECT_EQ(params.fps(), vexo_pb::FPS_30);
    EXPECT_EQ(params.video_quality(), vexo_pb::VideoQuality_Custom);
    EXPECT_EQ(params.max_custom_bitrate(), 500000000);
    EXPECT_EQ(params.chroma_format(), vexo_pb::ChromaFormat_444);
    EXPECT_EQ(params.choose_resolution_type(), vexo_pb::ChooseType_FOLLOW_REMOTE);
    EXPECT_EQ(std::make_pair(params.choose_resolution().width(), params.choose_resolution().height()),
              std::make_pair(0, 0));
    EXPECT_EQ(std::make_pair(params.local_resolution().width(), params.local_resolution().height()),
              std::make_pair(1920, 1080));
    EXPECT_EQ(std::make_pair(options.virtual_display_init_resolution().width(),
                             options.virtual_display_init_resolution().height()),
              std::make_pair(0, 0));
    ASSERT_EQ(options.decoder_cap_list_size(), 2);
    EXPECT_EQ(options.decoder_cap_list(0).codec_type(), vexo_pb::CodecType_H265);
    EXPECT_EQ(options.decoder_cap_list(0).fps(), 30);
    EXPECT_EQ(options.decoder_cap_list(1).codec_type(), vexo_pb::CodecType_H264);
    // No rate stated: the screen's own maximum.
    EXPECT_EQ(options.decoder_cap_list(1).fps(), 120);
    EXPECT_TRUE(model().decodeCapabilityModel);
}

TEST_F(ControlSessionTest, APeerThatKeepsFailingIsTriedFiveTimesThenTheWindowCloses) {
    makeManager();
    connect();
    for (int failure = 1; failure <= 6; ++failure) {
        engine().controllerPeerState(handle(), 6, 77);
        settle();
    }
    EXPECT_THAT(reconnectTexts(), ElementsAre("", "(2/5)", "(3/5)", "(4/5)", "(5/5)"));
    EXPECT_THAT(window->toasts, ElementsAre(LocalizedTable::formatted("Control.State.connectionError", "77")));
    EXPECT_EQ(analytics.named("show_connect_view_fail").size(), 1u);
    EXPECT_TRUE(analytics.named("client_connect_fail").empty());
    EXPECT_EQ(service.requests.size(), 6u);
    testLoop().advance(kToastTime - 0.01);
    EXPECT_EQ(window->closes, 0);
    testLoop().advance(0.02);
    EXPECT_EQ(window->closes, 1);
}

TEST_F(ControlSessionTest, APeerConnectionBetweenFailuresStartsTheCountAgain) {
    makeManager();
    connect();
    engine().controllerPeerState(handle(), 6, 1);
    settle();
    engine().controllerPeerState(handle(), 6, 1);
    settle();
    EXPECT_EQ(model().retryTime, 2);
    engine().controllerPeerState(handle(), 5, 0);
    settle();
    EXPECT_EQ(model().retryTime, 0);
    window->loadings.clear();
    engine().controllerPeerState(handle(), 6, 1);
    settle();
    EXPECT_THAT(reconnectTexts(), ElementsAre(""));
}

TEST_F(ControlSessionTest, ServiceRefusalsEndTheSessionAtOnceWithTheServicesText) {
    struct Case {
        const char* name;
        std::string body;
        std::string expected;
    };
    const Case cases[] = {
        {"with a message", R"({"code":2006,"msg":"Please update the remote device"})",
         "Please update the remote device"},
        {"without one", R"({"code":2006})", "连接异常，错误码：2006"},
    };
    for (const auto& c : cases) {
        SetUp();
        HTTPResponse reply;
        reply.statusCode = 200;
        reply.body = c.body;
        const Error refusal = APIError::make(2006, "refused", reply)->toError();
        service.autoReply = [refusal](const API&) { return Promise<JoinRoomResponse>::Result(refusal); };
        window = std::make_shared<RecordingWindow>();
        makeManager();
        manager->startConnection(false);
        settle();
        testLoop().advance(10);
        settle();
        EXPECT_THAT(window->toasts, ElementsAre(c.expected)) << c.name;
        EXPECT_EQ(service.requests.size(), 1u) << c.name;
        EXPECT_EQ(window->closes, 1) << c.name;
        TearDown();
    }
}

TEST_F(ControlSessionTest, WithTheNetworkDownTheFirstFailureGivesUp) {
    setNetworkUp(false);
    service.autoReply = [](const API&) {
        return Promise<JoinRoomResponse>::Result(HTTPClientError::make(HTTPClientError::cannotConnect));
    };
    makeManager();
    manager->startConnection(false);
    settle();
    testLoop().advance(10);
    settle();
    EXPECT_THAT(window->toasts, ElementsAre(LocalizedTable::text("Error.networkNotAvailable")));
    // The room's own three tries, no reconnect of the session.
    EXPECT_EQ(service.requests.size(), 3u);
    EXPECT_EQ(model().retryTime, 0);
    setNetworkUp(true);
}

TEST_F(ControlSessionTest, AKickOutEndsTheSessionAndTheLogOutAfterItDoesNotReconnect) {
    makeManager();
    connect();
    const size_t joins = service.requests.size();
    engine().controllerRoomState(handle(), 3, 0);
    settle();
    EXPECT_THAT(window->toasts, ElementsAre(LocalizedTable::text("Control.State.disconnection")));
    model().streamerConnectionControllerRoomState(RoomState::logOut, 0, 0);
    settle();
    EXPECT_EQ(window->toasts.size(), 1u);
    EXPECT_EQ(service.requests.size(), joins);
    EXPECT_FALSE(model().isKickOut);
    // A later log-out is an ordinary one.
    model().streamerConnectionControllerRoomState(RoomState::logOut, 0, 0);
    settle();
    EXPECT_EQ(service.requests.size(), joins + 1);
}

TEST_F(ControlSessionTest, TheFirstFrameStartsTheSessionProper) {
    makeManager();
    connect();
    model().streamerDidReciveMediaTrackType(0, 0);
    model().streamerDidReciveMediaTrackType(0, 0);
    model().streamerDidReciveMediaTrackType(1, 0);
    model().streamerDidReciveMediaTrackType(1, 0);
    // Renders start on the bridge's render queue.
    EXPECT_TRUE(
        testLoop().runUntil([] { return engine().calls("startAudioRender").size() == 2; }, std::chrono::seconds(5)));
    EXPECT_EQ(engine().calls("startVideoRender").size(), 1u);
    EXPECT_EQ(engine().calls("startAudioRender").size(), 2u);

    std::vector<std::pair<double, double>> sizes;
    auto token = NotificationCenter::defaultCenter().observe("remoteFrameSizeDidChange", nullptr, nullptr,
                                                             [&](const Notification& note) {
                                                                 if (const auto* size = note.info<ScreenSize>("size"))
                                                                     sizes.emplace_back(size->width, size->height);
                                                             });
    streamer::ViewPortModel viewPort;
    viewPort.width = 1280;
    viewPort.height = 720;
    model().streamerFrameChange(0, 0, 0, 0, viewPort, handle());
    model().streamerFrameChange(0, 0, 0, 0, viewPort, handle());
    EXPECT_THAT(sizes, ElementsAre(std::pair(1280.0, 720.0), std::pair(1280.0, 720.0)));
    EXPECT_EQ(analytics.named("show_connect_view_success").size(), 1u);
    const auto start = analytics.named("event_control_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(RecordedAnalytics::param(start[0], "state"), "1");
    EXPECT_EQ(RecordedAnalytics::param(start[0], "content5_string"), "2");
    EXPECT_EQ(window->titleBars, 1);
    EXPECT_GE(window->hides, 1);
    EXPECT_NE(model().connectStartTime, 0);
    // No per-device entry: both shortcuts on, so the system keyboard tap is not started.
    EXPECT_TRUE(events->triggerLocalCombineKey);
    EXPECT_TRUE(events->macShortcut);
    EXPECT_EQ(events->count("startKeyboardListen"), 0u);
    EXPECT_EQ(events->handle, room->connectionHandle());
}

TEST_F(ControlSessionTest, StatisticsAreAskedEveryHalfSecondUntilTheTeardown) {
    makeManager();
    connect();
    EXPECT_EQ(engine().calls("getConnectionStats").size(), 1u);
    testLoop().advance(0.5);
    EXPECT_EQ(engine().calls("getConnectionStats").size(), 2u);
    testLoop().advance(0.5);
    EXPECT_EQ(engine().calls("getConnectionStats").size(), 3u);

    manager->removeSelfAndTerminal(false);
    manager->removeSelfAndTerminal(false);
    settle();
    testLoop().advance(2);
    EXPECT_EQ(engine().calls("getConnectionStats").size(), 3u);
    const auto reports = analytics.named("webrtc_connection");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params.size(), 21u);
    EXPECT_EQ(RecordedAnalytics::param(reports[0], "recently_selected_connetion_change_info"), "[]");
    EXPECT_FALSE(manager->isConnecting.value());
    EXPECT_EQ(events->handle, 0u);
    EXPECT_GE(events->count("releaseAllKey"), 1u);
    EXPECT_GE(events->count("stopLocalMonitor"), 1u);
}

TEST_F(ControlSessionTest, ClosedBeforeAFrameAfterARefusedJoinReportsTheRecordedError) {
    service.autoReply = [](const API&) {
        return Promise<JoinRoomResponse>::Result(FakeRoomService::serviceError(2006));
    };
    makeManager();
    manager->startConnection(false);
    settle();
    manager->closeConnect();
    const auto start = analytics.named("event_control_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(RecordedAnalytics::param(start[0], "state"), "0");
    EXPECT_EQ(RecordedAnalytics::param(start[0], "type_string"), "http_join_room");
    EXPECT_EQ(RecordedAnalytics::param(start[0], "type_num"), "2006");
    const auto ids = analytics.ids();
    EXPECT_LT(std::find(ids.begin(), ids.end(), "event_control_end"),
              std::find(ids.begin(), ids.end(), "event_control_start"));
    EXPECT_EQ(ConnectErrorRecord::shared().errorType, ConnectErrorType::unknown);
    EXPECT_EQ(ConnectErrorRecord::shared().errorCode, ConnectErrorRecord::kNoCode);
}

TEST_F(ControlSessionTest, AWindowAlreadyConnectedSendsNoConnectAnalytics) {
    makeManager();
    connect();
    const size_t enters = analytics.named("event_control_enter").size();
    auto second = ConnectManager::make([&] {
        ConnectDeviceInput input;
        input.roomManager = room;
        input.deviceId = "device-1";
        return input;
    }());
    EXPECT_FALSE(second->isNeedSentConnectDataEvent);
    EXPECT_EQ(analytics.named("event_control_enter").size(), enters);
}

TEST_F(ControlSessionTest, TheTeardownForGoodAlwaysEndsIsConnecting) {
    window->hasContainer = false;
    makeManager();
    connect();
    EXPECT_TRUE(manager->isConnecting.value());
    manager->removeSelfAndTerminal(false);
    settle();
    EXPECT_FALSE(manager->isConnecting.value());
}

TEST_F(ControlSessionTest, AnAttemptsOutcomeCountsOnlyWhileItIsTheCurrentOne) {
    service.autoReply = nullptr;
    makeManager();
    manager->startConnection(false);
    settle();
    ASSERT_EQ(service.requests.size(), 1u);
    // A newer attempt replaces it: the older one hears that the room went away, which is nobody's business now.
    manager->reconnection();
    settle();
    EXPECT_EQ(model().retryTime, 0);
    EXPECT_TRUE(window->toasts.empty());

    // The window closes while the newer one runs: its late success is not kept.
    manager->removeSelfAndTerminal(false);
    settle();
    for (size_t i = 0; i < service.requests.size(); ++i)
        service.answer(i, FakeRoomService::room("late"));
    settle();
    EXPECT_EQ(manager->connectionHandle(), 0u);
    EXPECT_EQ(events->handle, 0u);
    // And nothing reconnects after the end began.
    model().streamerConnectionControllerPeerState(PeerState::error, 5, 0);
    settle();
    EXPECT_EQ(model().retryTime, 0);
}

TEST_F(ControlSessionTest, TheWindowClosesAfterTheToastsTimeEvenWhenTheToastWasDropped) {
    window->dropsToasts = true;
    makeManager();
    model().showConnectError("gone");
    testLoop().advance(kToastTime);
    EXPECT_EQ(window->closes, 1);
    EXPECT_GE(window->hides, 1);
}

TEST_F(ControlSessionTest, TheLastTwoControlledDevicesAreKept) {
    auto open = [](const char* device) {
        ConnectDeviceInput input;
        input.deviceId = device;
        (void)ConnectManager::make(input);
    };
    open("a");
    open("a");
    EXPECT_THAT(KeyValueStorageManager::shared().lastTwoControlled.get(), ElementsAre("a", "a"));
    open("b");
    open("c");
    EXPECT_THAT(KeyValueStorageManager::shared().lastTwoControlled.get(), ElementsAre("b", "c"));
}

// The capture-setting call the session sent last, as the engine got it on the control channel.
std::optional<VexoPb_RpcRequest> lastRpcRequest() {
    std::optional<VexoPb_RpcRequest> found;
    for (const auto& call : FakeEngine::shared().calls("sendControlData")) {
        VexoPb_Message message;
        if (message.ParseFromString(call.bytes) && message.has_rpc_request())
            found = message.rpc_request();
    }
    return found;
}

TEST_F(ControlSessionTest, PictureConfigurationTravelsAsPlainMessageOrCallAndColourRefusalsAreExplained) {
    makeManager();
    connect();
    manager->customVideoConfig.startCustomBitrate = true;
    manager->customVideoConfig.customBitrateValue = 500;
    manager->updateConfig({ScreenSourceUserType::setCustomBitRate, ScreenSourceModelConfigFlag::frameQuality});
    EXPECT_EQ(manager->currentScreenInfo->frameQuality, 6);
    EXPECT_EQ(manager->currentScreenInfo->maxCustomBitrate, 500);
    // Levels unknown: the plain message on the text channel.
    ASSERT_EQ(events->textSent.size(), 1u);
    VexoPb_Message plain;
    ASSERT_TRUE(plain.ParseFromString(events->textSent[0]));
    EXPECT_EQ(plain.capture_config().config_flag(), 2);

    VexoPb_FeatureFlag levels;
    levels.set_ff_capture_setting(5);
    model().handleEchoResponse(levels);
    auto answerWith = [&](const std::string& detail) {
        const auto request = lastRpcRequest();
        ASSERT_TRUE(request && request->has_capture_setting());
        VexoPb_Message answer;
        answer.mutable_rpc_response()->mutable_response_header()->set_request_id(
            request->request_header().request_id());
        auto* error = answer.mutable_rpc_response()->mutable_capture_setting()->add_errors();
        error->set_error_code(-6);
        error->set_error_detail(detail);
        model().didReceivePbMessage(SentProtoBufMessageChannel::text, answer);
        settle();
    };
    manager->updateConfig({ScreenSourceUserType::setColor, ScreenSourceModelConfigFlag::color});
    answerWith(R"({"error_code":2})");
    EXPECT_THAT(window->toasts, ElementsAre(LocalizedTable::text("Control.Menu.VideoColor.tureColor.error2")));

    model().negotiateInfo = NegotiateInfo{{}, {}, {{3, 4, 8, 0}}};
    manager->updateConfig({ScreenSourceUserType::setColor, ScreenSourceModelConfigFlag::color});
    answerWith(R"({"error_code":2})");
    EXPECT_EQ(window->toasts.size(), 1u);
    manager->updateConfig({ScreenSourceUserType::setColor, ScreenSourceModelConfigFlag::color});
    answerWith("not json");
    EXPECT_EQ(window->toasts.size(), 1u);
}

TEST_F(ControlSessionTest, ScreensSwitchInTabOrderAndUnknownIdsSendNothing) {
    makeManager();
    auto& screens = model().screenInfos;
    for (int32_t id : {4, 5, 6}) {
        auto screen = std::make_shared<ScreenSourceModel>();
        screen->screenId = id;
        screens.push_back(screen);
    }
    manager->currentScreenInfo = screens[2];
    manager->switchScreenByShortcut(true);
    EXPECT_EQ(manager->currentScreenInfo->screenId, 4);
    manager->switchScreenByShortcut(false);
    EXPECT_EQ(manager->currentScreenInfo->screenId, 6);
    manager->currentScreenInfo = std::make_shared<ScreenSourceModel>();
    manager->switchScreenByShortcut(false);
    EXPECT_EQ(manager->currentScreenInfo->screenId, 6);
    const size_t sent = events->textSent.size();
    manager->switchToScreen(42);
    EXPECT_EQ(events->textSent.size(), sent);
    EXPECT_EQ(manager->currentScreenInfo->screenId, 6);
}

TEST_F(ControlSessionTest, FastQualityBecomesACustomBitrateOfOne) {
    CustomVideoConfig config;
    config.frameQuality = 1;
    CustomVideoConfigStore::store("device-1", config);
    makeManager();
    manager->migrateFastQualityToCustomBitrate();
    EXPECT_EQ(manager->customVideoConfig.startCustomBitrate, true);
    EXPECT_EQ(manager->customVideoConfig.customBitrateValue, 1);
    EXPECT_EQ(CustomVideoConfigStore::entry("device-1")->customBitrateValue, 1);
}

TEST_F(ControlSessionTest, AnUnreadableStoredEntryCostsOnlyItsOwnDevice) {
    const std::string text = R"({"device-1":{"willCursorCapture":false,"fps":90,"frameQuality":3,"renderMode":0},)"
                             R"("broken":{"fps":"fast"}})";
    UserManager::shared().userID.set(std::string("user-1"));
    const auto& setting = KeyValueStorageManager::shared().customVideoConfig;
    UserDefaultsManager::set(PreferenceValue(PreferenceValue::Data(text.begin(), text.end())), setting.key(),
                             setting.level());
    KeyValueStorageManager::resetSharedForTesting();
    makeManager();
    EXPECT_EQ(manager->customVideoConfig.fps, 90);
    EXPECT_EQ(manager->customVideoConfig.frameQuality, 3);
}

TEST_F(ControlSessionTest, TheCrashCleanUpOnlyAsksTheBridgeToLeaveTheLastHandle) {
    makeManager();
    connect();
    const uint32_t connected = handle();
    ASSERT_NE(connected, 0u);
    auto delegates = SystemCrashMonitor::delegates();
    ASSERT_EQ(delegates.size(), 1u);
    // The monitor runs it on a thread of its own; twice is harmless.
    std::thread([&] {
        delegates.front()->whenCrashDidCatched();
        delegates.front()->whenCrashDidCatched();
    }).join();
    std::vector<std::string> calls;
    for (const auto& call : engine().calls())
        if ((call.name == "disconnect" || call.name == "exitRoom") && call.handle == connected)
            calls.push_back(call.name);
    EXPECT_THAT(calls, ElementsAre("disconnect", "exitRoom"));
    manager->removeSelfAndTerminal(false);
    EXPECT_TRUE(SystemCrashMonitor::delegates().empty());
}

} // namespace
