#include "Common/Tools/ProtobufFileApi/PbRpcManager.h"
#include "Proto/FeatureLevels.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using ::testing::ElementsAre;

class PbRpcManagerTest : public testing::Test {
protected:
    void SetUp() override {
        manager->setSendContent([this](const VexoPb_Message& message, const PbRpcRequest& request) {
            sent.push_back(message);
            channels.push_back(request.config ? request.config->pbMessageChannel : SentProtoBufMessageChannel::control);
            return sendResult;
        });
    }

    static VexoPb_FeatureFlag levels(int32_t captureSetting, int32_t systemMetrics = 0, int32_t fileTransfer = 0) {
        FeatureLevels l;
        l.captureSetting = captureSetting;
        l.systemMetrics = systemMetrics;
        l.fileTransferFtp = fileTransfer;
        return l.toFlag();
    }
    static VexoPb_RpcResponse answerTo(int64_t id) {
        VexoPb_RpcResponse response;
        response.mutable_response_header()->set_request_id(id);
        response.mutable_capture_setting();
        return response;
    }
    int64_t lastId() const { return sent.back().rpc_request().request_header().request_id(); }

    std::shared_ptr<PbRpcManager> manager = PbRpcManager::make();
    std::vector<VexoPb_Message> sent;
    std::vector<SentProtoBufMessageChannel> channels;
    int sendResult = 0;
};

TEST_F(PbRpcManagerTest, IdsComeFromOneSequenceSharedByEveryManager) {
    manager->channelDidReady(levels(1));
    auto other = PbRpcManager::make();
    other->setSendContent([](const VexoPb_Message&, const PbRpcRequest&) { return 0; });
    other->channelDidReady(levels(1));
    (void)manager->request(PbApi::cursorSetting(true));
    (void)other->request(PbApi::cursorSetting(true));
    (void)manager->request(PbApi::cursorSetting(false));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].rpc_request().request_header().request_id() + 2, lastId());
    EXPECT_EQ(sent[0].seq(), 0);
    EXPECT_TRUE(sent[0].rpc_request().has_cursor_setting());
}

TEST_F(PbRpcManagerTest, BeforeTheHandshakeCallsAreRefusedUnlessForced) {
    auto refused = manager->request(PbApi::captureSetting({}));
    ASSERT_TRUE(refused.error());
    EXPECT_EQ(PbApiError::from(*refused.error())->errorCode(), 9999);
    EXPECT_TRUE(PbApiError::from(*refused.error())->request().has_request_header());
    EXPECT_TRUE(sent.empty());

    auto config = std::make_shared<PbRpcRequestConfig>();
    config->politic = PbRpcRequestPolitic::nonsupportForceRequest;
    config->needCompatibilityVersion = 3;
    auto forced = manager->request(PbApi::privateScreenSetting(true), config);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(forced.isPending());
}

TEST_F(PbRpcManagerTest, AnUnansweredCallTimesOutAndALateAnswerIsDropped) {
    manager->channelDidReady(levels(1));
    auto call = manager->request(PbApi::resolutionSetting(1920, 1080));
    const int64_t id = lastId();
    testLoop().advance(29.9);
    EXPECT_TRUE(call.isPending());
    testLoop().advance(0.1);
    ASSERT_TRUE(call.error());
    EXPECT_EQ(PbApiError::from(*call.error())->errorCode(), 9998);
    EXPECT_EQ(PbApiError::from(*call.error())->request().request_header().request_id(), id);
    EXPECT_FALSE(manager->deliverAnswer(answerTo(id)));
}

TEST_F(PbRpcManagerTest, AnAnswerCompletesTheCallWithItsId) {
    manager->channelDidReady(levels(2));
    auto first = manager->request(PbApi::captureSetting({}));
    const int64_t firstId = lastId();
    auto second = manager->request(PbApi::captureSetting({}));
    EXPECT_TRUE(manager->deliverAnswer(answerTo(lastId())));
    EXPECT_FALSE(manager->deliverAnswer(answerTo(lastId())));
    testLoop().drain();
    EXPECT_TRUE(second.isFulfilled());
    EXPECT_TRUE(first.isPending());
    EXPECT_TRUE(manager->isWaiting(firstId));
    testLoop().advance(30);
    EXPECT_TRUE(first.isRejected());
    EXPECT_EQ(manager->waitingCount(), 0u);
}

TEST_F(PbRpcManagerTest, ATakenAnswerIsMovedIntoItsCallAndABigOneSettlesOffTheMainQueue) {
    manager->channelDidReady(levels(2));
    auto small = manager->request(PbApi::captureSetting({}));
    VexoPb_RpcResponse stranger = answerTo(lastId() + 1000);
    EXPECT_FALSE(manager->takeAnswer(stranger));
    EXPECT_TRUE(stranger.has_capture_setting());
    VexoPb_RpcResponse answer = answerTo(lastId());
    EXPECT_TRUE(manager->takeAnswer(answer));
    EXPECT_TRUE(small.isFulfilled());

    // A folder's answer listing 40,000 files.
    auto big = manager->request(PbApi::captureSetting({}));
    VexoPb_RpcResponse listing = answerTo(lastId());
    auto* files = listing.mutable_file_transfer_ftp_response()->mutable_receive_response();
    for (int i = 0; i < 40000; ++i)
        files->add_files()->set_rel_path("Photos/2020/picture-" + std::to_string(i) + ".jpg");
    std::optional<int> listed;
    (void)big.done([&](const VexoPb_RpcResponse& response) {
        listed = response.file_transfer_ftp_response().receive_response().files_size();
    });
    EXPECT_TRUE(manager->takeAnswer(listing));
    EXPECT_FALSE(manager->isWaiting(lastId()));
    // The worker may already have settled it; its handler still waits for the main queue.
    EXPECT_FALSE(listed.has_value());
    ASSERT_TRUE(testLoop().runUntil([&] { return listed.has_value(); }));
    EXPECT_EQ(listed, 40000);
}

TEST_F(PbRpcManagerTest, AnAnswerWithoutHeaderAnswersIdZero) {
    VexoPb_RpcResponse response;
    EXPECT_FALSE(manager->deliverAnswer(response));
}

TEST_F(PbRpcManagerTest, TheGateReadsTheKindsFeatureAndMinimumLevel) {
    auto config = std::make_shared<PbRpcRequestConfig>();
    config->needCompatibilityVersion = 3;
    manager->channelDidReady(levels(0, 2));
    auto low = manager->request(PbApi::privateScreenSetting(true), config);
    EXPECT_EQ(PbApiError::from(*low.error())->errorCode(), 10000);
    manager->channelDidReady(levels(0, 3));
    (void)manager->request(PbApi::privateScreenSetting(true), config);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].rpc_request().private_screen_setting().enable());

    // Capture settings need the capture-setting level, which is 0 here.
    auto capture = manager->request(PbApi::captureSetting({}));
    EXPECT_EQ(PbApiError::from(*capture.error())->errorCode(), 9999);
}

TEST_F(PbRpcManagerTest, AResetKeepsTheLevelsAndTheWaitingCalls) {
    manager->channelDidReady(levels(1));
    auto waiting = manager->request(PbApi::captureSetting({}));
    manager->reset();
    EXPECT_FALSE(manager->isReady());
    (void)manager->request(PbApi::captureSetting({}));
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(manager->waitingCount(), 2u);
}

TEST_F(PbRpcManagerTest, AFailedSendIsWithdrawnWhenTheCallerAsks) {
    manager->channelDidReady(levels(0, 0, 1));
    sendResult = 22201;
    std::vector<int> results;
    auto config = std::make_shared<PbRpcRequestConfig>();
    config->pbMessageChannel = SentProtoBufMessageChannel::file;
    config->channelErrorCancelResponse = true;
    config->channelResultBlock = [&results](int result) { results.push_back(result); };
    auto call = manager->request(PbApi::fileTransfer({}), config);
    EXPECT_THAT(results, ElementsAre(22201));
    EXPECT_THAT(channels, ElementsAre(SentProtoBufMessageChannel::file));
    ASSERT_TRUE(call.error());
    EXPECT_EQ(PbApiError::from(*call.error())->kind(), PbApiError::Case::sendFailed);
    EXPECT_EQ(call.error()->code(), 22201);
    EXPECT_EQ(manager->waitingCount(), 0u);
    testLoop().advance(30);

    // Without the withdrawal the call waits for its time-out.
    config->channelErrorCancelResponse = false;
    auto waits = manager->request(PbApi::fileTransfer({}), config);
    EXPECT_TRUE(waits.isPending());
    testLoop().advance(30);
    EXPECT_EQ(PbApiError::from(*waits.error())->errorCode(), 9998);
}

TEST_F(PbRpcManagerTest, WithoutASendFunctionTheResultIs22204) {
    auto bare = PbRpcManager::make();
    bare->channelDidReady(levels(1));
    int result = -1;
    auto config = std::make_shared<PbRpcRequestConfig>();
    config->channelResultBlock = [&result](int r) { result = r; };
    auto call = bare->request(PbApi::captureSetting({}), config);
    EXPECT_EQ(result, 22204);
    testLoop().advance(30);
    EXPECT_TRUE(call.isRejected());
}

TEST_F(PbRpcManagerTest, ACallThatNeedsNoAnswerEndsOnceSent) {
    manager->channelDidReady(levels(1));
    auto config = std::make_shared<PbRpcRequestConfig>();
    config->needResponse = false;
    auto call = manager->request(PbApi::captureSetting({}), config);
    EXPECT_TRUE(call.isFulfilled());
    EXPECT_EQ(manager->waitingCount(), 0u);
}

TEST_F(PbRpcManagerTest, KindsBuildTheirBodiesAndGates) {
    struct Case {
        PbApi api;
        PbApiFeature feature;
        VexoPb_RpcRequest::WhichCase body;
    };
    VexoPb_RpcRequest passed;
    passed.mutable_quit_super_screen();
    passed.mutable_request_header()->set_request_id(77);
    for (const Case& c : {
             Case{PbApi::fpsSetting(VexoPb_FPS(2)), PbApiFeature::ffCaptureSetting, VexoPb_RpcRequest::kFpsSetting},
             Case{PbApi::videoQualitySetting(VexoPb_VideoQuality(1)), PbApiFeature::ffCaptureSetting,
                  VexoPb_RpcRequest::kVideoQualitySetting},
             Case{PbApi::privateScreenSetting(true), PbApiFeature::ffSystemMetrics,
                  VexoPb_RpcRequest::kPrivateScreenSetting},
             Case{PbApi::muteSetting(), PbApiFeature::ffSystemMetrics, VexoPb_RpcRequest::WHICH_NOT_SET},
             Case{PbApi::systemMetrics(), PbApiFeature::ffPrivateScreen, VexoPb_RpcRequest::WHICH_NOT_SET},
             Case{PbApi::autoLock(), PbApiFeature::ffSimpleAction, VexoPb_RpcRequest::WHICH_NOT_SET},
             Case{PbApi::quitSuperScreen(passed), PbApiFeature::ffCaptureSetting, VexoPb_RpcRequest::kQuitSuperScreen},
             Case{PbApi::fileTransfer2(), PbApiFeature::ffFileTransferFtp2, VexoPb_RpcRequest::WHICH_NOT_SET},
         }) {
        EXPECT_EQ(c.api.requiredFeature(), c.feature);
        EXPECT_EQ(c.api.toRpcRequest().which_case(), c.body);
    }
    EXPECT_EQ(PbApi::quitSuperScreen(passed).toRpcRequest().request_header().request_id(), 77);
    EXPECT_FALSE(PbApi::muteSetting().toRpcRequest().has_request_header());
}

TEST_F(PbRpcManagerTest, AManagerThatIsGoneSendsNothing) {
    std::weak_ptr<PbRpcManager> weak = manager;
    manager->channelDidReady(levels(1));
    auto call = manager->request(PbApi::captureSetting({}));
    manager.reset();
    // The pending call holds the manager until its time-out.
    EXPECT_FALSE(weak.expired());
    testLoop().advance(30);
    EXPECT_TRUE(call.isRejected());
    EXPECT_TRUE(weak.expired());
}

} // namespace
