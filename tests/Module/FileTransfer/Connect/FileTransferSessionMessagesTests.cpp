// What a file-transfer session does with the peer's messages: echo answers, RPC answers, file-transfer requests,
// the resume-upgrade question and the silent upgrade of the peer.

#include "Common/Tools/ProtobufFileApi/PbApi.h"
#include "Proto/FileTransferRequests.h"
#include "Proto/PbCodec.h"
#include "tests/Module/FileTransfer/Connect/FileTransferConnectFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

using testing::ElementsAre;

namespace {

VexoPb_FeatureFlag levels(int ftp, int ftp2) {
    VexoPb_FeatureFlag flags;
    flags.set_ff_file_transfer_ftp(ftp);
    flags.set_ff_file_transfer_ftp2(ftp2);
    return flags;
}

VexoPb_Message reportError(int code) {
    VexoPb_Message message;
    message.mutable_report_error()->set_error_code(code);
    return message;
}

VexoPb_Message echoResponse() {
    VexoPb_Message message;
    message.mutable_simple_action()->set_action(vexo_pb::SimpleAction::ACTION_TYPE_ECHO_RESPONSE);
    return message;
}

} // namespace

TEST_F(FileTransferConnectTest, TheFirstEchoRestoresAndListsLaterOnesOnlyReloadTheListing) {
    makeManager();
    connect();
    model().handleEchoResponse(levels(2, 2));
    EXPECT_THAT(view->calls, testing::IsSupersetOf({"remoteLoading", "restore", "start auto", "rootPath", "initData"}));
    view->calls.clear();
    model().handleEchoResponse(levels(2, 2));
    EXPECT_THAT(view->calls, ElementsAre("remoteLoading", "initData"));
    EXPECT_TRUE(model().pbRpcManager().isReady());
}

TEST_F(FileTransferConnectTest, AFailedRootListingDisablesTheRemoteSendButton) {
    view->rootListingSucceeds = false;
    makeManager();
    connect();
    model().handleEchoResponse(levels(2, 2));
    EXPECT_EQ(view->count("send off"), 1u);
    EXPECT_EQ(view->count("hideRemoteLoading"), 1u);
    EXPECT_EQ(view->count("initData"), 0u);
}

TEST_F(FileTransferConnectTest, APeerThatCannotResumeIsAskedOncePerDeviceEver) {
    std::vector<FileTransferTriggerUpgradeRequest> sent;
    makeManager();
    model().sendRequestWhenChooseOption = [&](const FileTransferTriggerUpgradeRequest& r) { sent.push_back(r); };
    connect();
    model().handleEchoResponse(levels(1, 0));
    model().handleEchoResponse(levels(1, 0));
    ASSERT_EQ(view->sheets.size(), 1u);
    view->sheets[0](true);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].deviceID, "device-1");
    EXPECT_EQ(sent[0].type, 1);
    EXPECT_EQ(sent[0].sceen, "");
    EXPECT_EQ(sent[0].extra, R"({"updateType":1})");
    model().sendTriggerUpgradeChoice("device-1", false);
    EXPECT_EQ(sent.back().extra, R"({"updateType":2})");

    // A new window of the same device, even with a peer that changed, asks nothing.
    auto again = std::make_shared<RecordingFileTransferView>();
    ConnectDeviceInput input;
    input.roomManager = room;
    input.deviceId = std::string("device-1");
    auto second = FileTransferConnectManager::make(again, input);
    second->controlStreamerModel().handleEchoResponse(levels(1, 0));
    EXPECT_TRUE(again->sheets.empty());
}

TEST_F(FileTransferConnectTest, NoQuestionForAResumingPeerOrAWindowlessView) {
    makeManager();
    connect();
    model().handleEchoResponse(levels(1, 1));
    EXPECT_TRUE(view->sheets.empty());
    view->window = false;
    model().isFirstEchoSuccess = true;
    KeyValueStorageManager::resetSharedForTesting();
    model().handleEchoResponse(levels(1, 0));
    EXPECT_TRUE(view->sheets.empty());
}

TEST_F(FileTransferConnectTest, AnswersAreMatchedOnTheTextAndFileChannelsOnlyAndLateOnesAreDropped) {
    makeManager();
    connect();
    model().handleEchoResponse(levels(2, 2));
    auto ask = [&] {
        return model().pbRpcManager().request(
            PbApi::fileTransfer(FileTransferRequests::rpc(FileTransferRequests::readDir(1, ":/"))));
    };
    const auto sent = engine().calls("sendControlData");
    auto answerFor = [&](const std::string& bytes) {
        VexoPb_Message request;
        EXPECT_TRUE(PbCodec::decode(bytes, request));
        VexoPb_Message answer;
        answer.mutable_rpc_response()->mutable_response_header()->set_request_id(
            request.rpc_request().request_header().request_id());
        answer.mutable_rpc_response()->mutable_file_transfer_ftp_response();
        return answer;
    };
    int fulfilled = 0;
    (void)ask().done([&](const VexoPb_RpcResponse&) { ++fulfilled; });
    settle();
    auto calls = engine().calls("sendControlData");
    ASSERT_GT(calls.size(), sent.size());
    const VexoPb_Message answer = answerFor(calls.back().bytes);
    model().didReceivePbMessage(SentProtoBufMessageChannel::control, answer);
    settle();
    EXPECT_EQ(fulfilled, 0);
    model().didReceivePbMessage(SentProtoBufMessageChannel::file, answer);
    settle();
    EXPECT_EQ(fulfilled, 1);

    bool failed = false;
    (void)ask().catchError([&](const Error&) { failed = true; });
    settle();
    const VexoPb_Message late = answerFor(engine().calls("sendControlData").back().bytes);
    testLoop().advance(31);
    settle();
    EXPECT_TRUE(failed);
    model().didReceivePbMessage(SentProtoBufMessageChannel::text, late);
    settle();
    EXPECT_EQ(fulfilled, 1);
}

TEST_F(FileTransferConnectTest, AnAnswerToOneOfTheSessionsCallsIsMovedIntoTheCallAndOthersAreLeftAlone) {
    makeManager();
    connect();
    model().handleEchoResponse(levels(2, 2));
    std::optional<VexoPb_RpcResponse> answered;
    (void)model()
        .pbRpcManager()
        .request(PbApi::fileTransfer(FileTransferRequests::rpc(FileTransferRequests::readDir(1, ":/"))))
        .done([&](const VexoPb_RpcResponse& response) { answered = response; });
    settle();
    VexoPb_Message request;
    ASSERT_TRUE(PbCodec::decode(engine().calls("sendControlData").back().bytes, request));
    const int64_t id = request.rpc_request().request_header().request_id();
    auto answerTo = [](int64_t requestId) {
        VexoPb_Message answer;
        answer.mutable_rpc_response()->mutable_response_header()->set_request_id(requestId);
        auto* files = answer.mutable_rpc_response()->mutable_file_transfer_ftp_response()->mutable_receive_response();
        files->add_files()->set_rel_path("Photos/a.jpg");
        return answer;
    };

    // Nobody here waits for it: another delegate of the room may.
    VexoPb_Message stranger = answerTo(id + 1000);
    model().takePbMessage(SentProtoBufMessageChannel::text, stranger);
    EXPECT_TRUE(stranger.has_rpc_response());
    // Not on the control channel either.
    VexoPb_Message onControl = answerTo(id);
    model().takePbMessage(SentProtoBufMessageChannel::control, onControl);
    EXPECT_TRUE(onControl.has_rpc_response());
    settle();
    EXPECT_FALSE(answered);

    VexoPb_Message answer = answerTo(id);
    model().takePbMessage(SentProtoBufMessageChannel::file, answer);
    EXPECT_FALSE(answer.has_rpc_response());
    settle();
    ASSERT_TRUE(answered);
    ASSERT_EQ(answered->file_transfer_ftp_response().receive_response().files_size(), 1);
    EXPECT_EQ(answered->file_transfer_ftp_response().receive_response().files(0).rel_path(), "Photos/a.jpg");
}

TEST_F(FileTransferConnectTest, ThePeersFileTransferRequestsGoToTheWindowAndEchoesCountOnlyOnTheControlChannel) {
    makeManager();
    connect();
    VexoPb_Message pushed;
    *pushed.mutable_rpc_request()->mutable_file_transfer_ftp_request() = FileTransferRequests::ask(7, 1, 0, 10);
    model().didReceivePbMessage(SentProtoBufMessageChannel::text, pushed);
    VexoPb_Message empty;
    empty.mutable_rpc_request()->mutable_file_transfer_ftp_request();
    model().didReceivePbMessage(SentProtoBufMessageChannel::file, empty);
    ASSERT_EQ(view->peerRequests.size(), 1u);
    EXPECT_EQ(view->peerRequests[0].file_ask().id().task_id(), 7);

    // After a silent upgrade a new connection's echo ends its loading; on the text channel it is no echo.
    model().silentUpgradeHandle = 999;
    const size_t hides = view->count("hideCenterLoading");
    model().didReceivePbMessage(SentProtoBufMessageChannel::text, echoResponse());
    EXPECT_EQ(view->count("hideCenterLoading"), hides);
    model().didReceivePbMessage(SentProtoBufMessageChannel::control, echoResponse());
    EXPECT_EQ(view->count("hideCenterLoading"), hides + 1);
}

TEST_F(FileTransferConnectTest, ASilentUpgradeCountsDownNeverToZeroAndReconnectsAfterTwentySeconds) {
    makeManager();
    connect();
    const size_t joins = service.requests.size();
    model().didReceivePbMessage(SentProtoBufMessageChannel::text, reportError(-6));
    EXPECT_TRUE(model().isUseSilentUpgradeLoading);
    EXPECT_EQ(model().silentUpgradeHandle, manager->connectionHandle());
    EXPECT_EQ(view->count("upgradeLoading on"), 1u);
    EXPECT_EQ(view->count("cancelAllTask"), 1u);
    EXPECT_EQ(view->count("closeWindow"), 0u);

    // A second request while it runs and the peer's errors only change texts.
    model().didReceivePbMessage(SentProtoBufMessageChannel::text, reportError(-6));
    engine().controllerPeerState(handle(), 6, 3);
    settle();
    EXPECT_EQ(view->count("upgradeLoading on"), 1u);
    EXPECT_EQ(service.requests.size(), joins);

    for (int second = 0; second < 19; ++second)
        testLoop().advance(1);
    settle();
    EXPECT_EQ(service.requests.size(), joins);
    ASSERT_FALSE(view->countDowns.empty());
    for (const auto& count : view->countDowns)
        EXPECT_GE(count.value_or(1), 1);
    testLoop().advance(1);
    settle();
    EXPECT_EQ(view->countDowns.back(), std::nullopt);
    EXPECT_EQ(view->count("upgradeResult " + std::to_string(int(FileTransferUpgradeResult::timeout))), 1u);
    EXPECT_EQ(service.requests.size(), joins + 1);
    EXPECT_EQ(model().retryTime, 1);
}

TEST_F(FileTransferConnectTest, ASilentUpgradeClosesTheWindowWhenTheDevicesControlWindowIsOpen) {
    view->controlWindowOpen = true;
    makeManager();
    connect();
    model().didReceivePbMessage(SentProtoBufMessageChannel::text, reportError(-6));
    EXPECT_EQ(view->count("closeWindow"), 1u);
    EXPECT_EQ(view->count("cancelAllTask"), 1u);
}

TEST_F(FileTransferConnectTest, AWindowGivenUpDuringASilentUpgradeIsNotReconnected) {
    makeManager();
    connect();
    model().didReceivePbMessage(SentProtoBufMessageChannel::text, reportError(-6));
    testLoop().advance(5);
    manager->removeSelfAndTerminal(false);
    settle();
    const size_t joins = service.requests.size();
    const size_t counts = view->countDowns.size();
    testLoop().advance(30);
    settle();
    EXPECT_EQ(service.requests.size(), joins);
    EXPECT_EQ(view->countDowns.size(), counts);
}

TEST_F(FileTransferConnectTest, ADownloadReadyReportCountsDownTheTopToastAndPostponingStopsTheDevice) {
    makeManager();
    connect();
    const auto stops = [&] {
        size_t found = 0;
        for (const auto& call : engine().calls("sendControlData")) {
            VexoPb_Message message;
            if (message.ParseFromString(call.bytes) &&
                message.simple_action().action() == vexo_pb::SimpleAction::ACTION_TYPE_STOP_ACQUIRE_UPDATE)
                ++found;
        }
        return found;
    };
    model().didReceivePbMessage(SentProtoBufMessageChannel::text, reportError(-8));
    model().didReceivePbMessage(SentProtoBufMessageChannel::text, reportError(-5));
    model().didReceivePbMessage(SentProtoBufMessageChannel::text, reportError(-8));
    ASSERT_EQ(view->topToasts.size(), 1u);
    auto toast = view->topToasts[0];
    EXPECT_EQ(toast->titles.back(), LocalizedTable::formatted("Control.Trigger.Upgrade.Top.Toast.title", "9"));
    testLoop().advance(3);
    toast->pressLater();
    settle();
    EXPECT_EQ(stops(), 1u);
    EXPECT_FALSE(model().triggerUpgrade().isCounting());

    // Left alone, the next toast goes away after ten seconds and stops nothing.
    model().didReceivePbMessage(SentProtoBufMessageChannel::text, reportError(-8));
    ASSERT_EQ(view->topToasts.size(), 2u);
    testLoop().advance(10);
    settle();
    EXPECT_TRUE(view->topToasts[1]->removed);
    EXPECT_EQ(stops(), 1u);
}

TEST_F(FileTransferConnectTest, EngineRequestsWaitTwentySecondsOnTheControlChannelAndThirtyOnTheFileChannel) {
    makeManager();
    connect();
    model().handleEchoResponse(levels(2, 2));
    struct Case {
        std::optional<SentProtoBufMessageChannel> channel;
        const char* engineCall;
        double timeout;
    };
    const Case cases[] = {
        {std::nullopt, "sendControlData", 20},
        {SentProtoBufMessageChannel::file, "sendFileData", 30},
    };
    for (const auto& c : cases) {
        const size_t before = engine().count(c.engineCall);
        bool failed = false;
        std::optional<int> channelResult;
        (void)model()
            .sendFileTransferRequest(FileTransferRequests::rpc(FileTransferRequests::readDir(1, ":/")), c.channel,
                                     [&](int code) { channelResult = code; })
            .catchError([&](const Error&) { failed = true; });
        settle();
        EXPECT_EQ(engine().count(c.engineCall), before + 1) << c.engineCall;
        EXPECT_EQ(channelResult, 0) << c.engineCall;
        testLoop().advance(c.timeout - 0.5);
        settle();
        EXPECT_FALSE(failed) << c.engineCall;
        testLoop().advance(1);
        settle();
        EXPECT_TRUE(failed) << c.engineCall;
    }
    VexoPb_RpcResponse answer;
    answer.mutable_file_transfer_ftp_response()->mutable_block_confirm()->set_block_id(3);
    const size_t before = engine().count("sendControlData");
    model().sendFileTransferResponse(answer);
    settle();
    EXPECT_EQ(engine().count("sendControlData"), before + 1);
}
