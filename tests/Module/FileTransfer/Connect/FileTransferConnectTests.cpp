// The connection of a file-transfer window: connect data, loading texts, rebuilds, closing on errors, analytics.

#include "Common/Common/DeviceInfo.h"
#include "Common/Storage/Network/APIError.h"
#include "tests/Module/FileTransfer/Connect/FileTransferConnectFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

TEST_F(FileTransferConnectTest, ConnectDataAskForAFileTransferSessionWithTheSavedPicture) {
    struct Case {
        int fps;
        int quality;
        vexo_pb::FPS sentFps;
        vexo_pb::VideoQuality sentQuality;
    };
    const Case cases[] = {
        {144, 3, vexo_pb::FPS_144, vexo_pb::VideoQuality_HD},
        {90, 4, vexo_pb::FPS_90, vexo_pb::VideoQuality_Bluray},
        {60, 5, vexo_pb::FPS_60, vexo_pb::VideoQuality_Auto},
        {75, 1, vexo_pb::FPS_30, vexo_pb::VideoQuality_General},
        {30, 6, vexo_pb::FPS_30, vexo_pb::VideoQuality_General},
    };
    for (const auto& c : cases) {
        SetUp();
        makeManager();
        manager->customVideoConfig.fps = c.fps;
        manager->customVideoConfig.frameQuality = c.quality;
        manager->startConnection(false);
        settle();
        engine().controllerRoomState(handle(), 2, 0);
        settle();
        ASSERT_EQ(engine().calls("connect").size(), 1u) << c.fps;
        const auto call = engine().calls("connect").at(0);
        EXPECT_EQ(call.controlId, manager->sessionId);
        VexoPb_ConnectOptions options;
        ASSERT_TRUE(call.appData && options.ParseFromString(*call.appData));
        EXPECT_EQ(options.capture_type(), 5);
        EXPECT_EQ(options.client_type(), 4);
        EXPECT_EQ(options.control_connect_type(), 1);
        EXPECT_EQ(options.type_value(), 0);
        EXPECT_FALSE(options.force_virtual_display());
        EXPECT_EQ(options.capture_params().fps(), c.sentFps) << c.fps;
        EXPECT_EQ(options.capture_params().video_quality(), c.sentQuality) << c.quality;
        EXPECT_TRUE(options.device_id().empty());
        TearDown();
    }
}

TEST_F(FileTransferConnectTest, APeerThatKeepsFailingIsRebuiltFiveTimesThenTheWindowCloses) {
    makeManager();
    connect();
    for (int failure = 1; failure <= 6; ++failure) {
        engine().controllerPeerState(handle(), 6, 77);
        settle();
    }
    EXPECT_THAT(reconnectTexts(), ElementsAre("", "(2/5)", "(3/5)", "(4/5)", "(5/5)"));
    EXPECT_THAT(view->alerts, ElementsAre(LocalizedTable::formatted("Control.State.connectionError", "77")));
    EXPECT_EQ(service.requests.size(), 6u);
    // Each rebuild stops the window's tasks first; the close stores the window's state once.
    EXPECT_EQ(view->count("stopAllTask"), 6u);
    EXPECT_EQ(view->count("saveStatusData"), 1u);
    EXPECT_TRUE(model().isNeedCloseWindow);
    EXPECT_FALSE(manager->isConnecting.value());
}

TEST_F(FileTransferConnectTest, APeerConnectionBetweenFailuresStartsTheCountAgain) {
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
    EXPECT_FALSE(model().isReconnecting);
    view->loadings.clear();
    engine().controllerPeerState(handle(), 6, 1);
    settle();
    EXPECT_THAT(reconnectTexts(), ElementsAre(""));
}

TEST_F(FileTransferConnectTest, ServiceRefusalsCloseTheWindowAtOnceWithTheServicesText) {
    struct Case {
        const char* name;
        const char* body;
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
        view = std::make_shared<RecordingFileTransferView>();
        makeManager();
        manager->startConnection(false);
        settle();
        testLoop().advance(10);
        settle();
        EXPECT_THAT(view->alerts, ElementsAre(c.expected)) << c.name;
        EXPECT_EQ(service.requests.size(), 1u) << c.name;
        EXPECT_EQ(model().retryTime, 0) << c.name;
        TearDown();
    }
}

TEST_F(FileTransferConnectTest, WithTheNetworkDownTheFirstFailureCloses) {
    makeManager();
    connect();
    setNetworkUp(false);
    engine().controllerPeerState(handle(), 6, 12);
    settle();
    EXPECT_THAT(view->alerts, ElementsAre(LocalizedTable::formatted("Control.State.connectionError", "12")));
    EXPECT_EQ(service.requests.size(), 1u);
}

TEST_F(FileTransferConnectTest, AKickOutClosesTheWindowAndTheLogOutAfterItDoesNotReconnect) {
    makeManager();
    connect();
    engine().controllerRoomState(handle(), 3, 0);
    settle();
    EXPECT_THAT(view->alerts, ElementsAre(LocalizedTable::text("FileTrans.disconnect.close.force.tip")));
    EXPECT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(model().retryTime, 0);
}

TEST_F(FileTransferConnectTest, FirstLoadingTextsFollowTheEngineStates) {
    makeManager();
    manager->startConnection(false);
    settle();
    ASSERT_FALSE(view->loadings.empty());
    EXPECT_EQ(view->loadings.front(), LocalizedTable::text("ConnectState.init"));
    engine().controllerRoomState(handle(), 2, 0);
    settle();
    engine().controllerPeerState(handle(), 2, 0);
    settle();
    engine().controllerPeerState(handle(), 4, 0);
    settle();
    EXPECT_EQ(view->count("loadingText " + LocalizedTable::text("ConnectState.syncInfo")), 1u);
    EXPECT_EQ(view->count("loadingText " + LocalizedTable::text("ConnectState.optimizedConnectionPath")), 1u);
    engine().controllerPeerState(handle(), 5, 0);
    settle();
    EXPECT_EQ(view->count("hideCenterLoading"), 1u);
}

TEST_F(FileTransferConnectTest, TheFirstConnectionIsReportedOnceAndAConnectedCloseReportsNoFailure) {
    makeManager();
    EXPECT_EQ(analytics.named("event_files_control_enter").size(), 1u);
    connect();
    engine().controllerPeerState(handle(), 6, 1);
    settle();
    engine().controllerPeerState(handle(), 5, 0);
    settle();
    const auto start = analytics.named("event_files_control_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(RecordedAnalytics::param(start[0], "state"), "1");
    EXPECT_EQ(RecordedAnalytics::param(start[0], "device_id"), "device-1");
    const size_t requests = service.requests.size();
    manager->closeConnect();
    EXPECT_EQ(analytics.named("event_files_control_start").size(), 1u);
    EXPECT_EQ(service.requests.size(), requests);
}

TEST_F(FileTransferConnectTest, AWindowThatNeverConnectedReportsTheRecordedErrorWhenItCloses) {
    service.autoReply = [](const API&) {
        return Promise<JoinRoomResponse>::Result(FakeRoomService::serviceError(2006));
    };
    makeManager();
    manager->startConnection(false);
    settle();
    const auto start = analytics.named("event_files_control_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(RecordedAnalytics::param(start[0], "state"), "0");
    EXPECT_EQ(RecordedAnalytics::param(start[0], "type_str"), "http_join_room");
    EXPECT_EQ(RecordedAnalytics::param(start[0], "type_num"), "2006");
    EXPECT_EQ(ConnectErrorRecord::shared().errorType, ConnectErrorType::unknown);
}

TEST_F(FileTransferConnectTest, AWindowForAConnectedDeviceSendsNoConnectAnalytics) {
    makeManager();
    connect();
    auto second = FileTransferConnectManager::make(view, [&] {
        ConnectDeviceInput input;
        input.roomManager = room;
        input.deviceId = std::string("device-1");
        return input;
    }());
    EXPECT_EQ(analytics.named("event_files_control_enter").size(), 1u);
    EXPECT_FALSE(second->isNeedSentConnectDataEvent);
}
