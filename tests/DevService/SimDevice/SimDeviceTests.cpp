#include "DevService/SimDevice/SimDevice.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Proto/FileTransferRequests.h"
#include "Proto/PbCodec.h"
#include "Proto/VexoPb.h"
#include "tests/Quarn/LoopbackFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <mutex>

namespace {

// Small screens keep the synthetic video cheap.
SimDeviceOptions smallDevice() {
    SimDeviceOptions options;
    options.screens = {SimScreen{1, 160, 90, "Display 1"}};
    return options;
}

class SimDeviceTest : public LoopbackFixture {
protected:
    void start(SimDeviceOptions options = smallDevice()) {
        options.deviceId = "desk";
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(broker->issueToken("desk", Role::controlled), servers()));
        ASSERT_TRUE(broker->waitForMembers("desk", {1, 0}));
    }
    void connect(const std::string& appData = "") {
        handle = loginController("desk");
        const ConnectParams params{reinterpret_cast<const uint8_t*>(appData.data()), uint32_t(appData.size()), nullptr,
                                   0};
        ASSERT_EQ(controller().connect(handle, &params), QuarnSuccess);
        ASSERT_TRUE(engine.waitForState(handle, Kind::peerState, ConnectionPeerConnected));
        ASSERT_TRUE(engine.waitFor([&] { return device->connectedPeers().size() == 1; }));
        // The device's own handling of the new peer (first frame, frame timer) is done too.
        device->sync();
    }
    void sendToDevice(uint32_t channel, const VexoPb_Message& message) {
        ASSERT_EQ(controllerSend(handle, channel, PbCodec::encode(message)), QuarnSuccess);
    }
    // The messages the controller got on a channel, waiting for at least `count`.
    std::vector<VexoPb_Message> messagesOn(uint32_t channel, size_t count) {
        EXPECT_TRUE(engine.waitFor([&] { return received(handle, channel).size() >= count; }));
        std::vector<VexoPb_Message> messages;
        for (const auto& bytes : received(handle, channel)) {
            VexoPb_Message message;
            EXPECT_TRUE(PbCodec::decode(bytes, message));
            messages.push_back(message);
        }
        return messages;
    }
    static VexoPb_Message echoRequest(int64_t seq) {
        VexoPb_Message message;
        message.set_seq(seq);
        message.mutable_simple_action()->set_action(vexo_pb::SimpleAction::ACTION_TYPE_ECHO_REQUEST);
        *message.mutable_simple_action()->mutable_feature_flag() = FeatureLevels::own().toFlag();
        return message;
    }
    static VexoPb_Message rpc(int64_t id, const std::function<void(vexo_pb::RpcRequest&)>& fill) {
        VexoPb_Message message;
        message.mutable_rpc_request()->mutable_request_header()->set_request_id(id);
        fill(*message.mutable_rpc_request());
        return message;
    }
    void TearDown() override {
        if (device)
            device->leave();
        LoopbackFixture::TearDown();
    }

    std::shared_ptr<SimDevice> device;
    uint32_t handle = 0;
};

TEST_F(SimDeviceTest, AnswersAnEchoWithItsLevelsThenSendsItsScreens) {
    SimDeviceOptions options;
    options.featureLevels = FeatureLevels{3, 1, 0, 0, 0, 1, 0, 2, 0, 0, 0};
    options.screens = {SimScreen{1, 128, 72, "Left"}, SimScreen{2, 192, 108, "Right"}};
    start(options);
    connect();
    sendToDevice(QuarnChannelControl, echoRequest(41));

    const auto answers = messagesOn(QuarnChannelControl, 1);
    ASSERT_EQ(answers.size(), 1u);
    const auto& action = answers.front().simple_action();
    EXPECT_EQ(action.action(), vexo_pb::SimpleAction::ACTION_TYPE_ECHO_RESPONSE);
    EXPECT_EQ(action.args(), R"({"seq":41})");
    EXPECT_EQ(FeatureLevels::fromFlag(action.feature_flag()), options.featureLevels);

    const auto lists = messagesOn(QuarnChannelText, 1);
    ASSERT_TRUE(lists.front().has_screens());
    const auto& screens = lists.front().screens();
    ASSERT_EQ(screens.screens_size(), 2);
    EXPECT_EQ(screens.current_screen_id(), 1);
    EXPECT_EQ(screens.screens(1).display_name(), "Right");
    EXPECT_EQ(screens.screens(1).current_resolution().width(), 192);
    // The device counts its own messages from 0.
    EXPECT_EQ(answers.front().seq(), 0);
    EXPECT_EQ(lists.front().seq(), 1);

    // A second echo is answered without another list (which would come before the marker).
    sendToDevice(QuarnChannelControl, echoRequest(42));
    EXPECT_EQ(messagesOn(QuarnChannelControl, 2).back().simple_action().args(), R"({"seq":42})");
    ASSERT_EQ(device->sendText(0, QuarnChannelText, "marker"), QuarnSuccess);
    ASSERT_TRUE(engine.waitFor([&] { return received(handle, QuarnChannelText).size() >= 2; }));
    EXPECT_EQ(received(handle, QuarnChannelText).at(1), "marker");
}

TEST_F(SimDeviceTest, ASilentDeviceRecordsEchoesWithoutAnswering) {
    SimDeviceOptions options = smallDevice();
    options.answersEcho = false;
    start(options);
    connect();
    for (int64_t seq : {0, 1, 2})
        sendToDevice(QuarnChannelControl, echoRequest(seq));
    ASSERT_TRUE(engine.waitFor([&] { return device->received().size() == 3; }));
    // Anything the device had answered would have come before this marker.
    ASSERT_EQ(device->sendText(0, QuarnChannelControl, "marker"), QuarnSuccess);
    ASSERT_TRUE(engine.waitFor([&] { return received(handle, QuarnChannelControl).size() == 1; }));
    EXPECT_EQ(received(handle, QuarnChannelControl).front(), "marker");
    for (const auto& entry : device->received()) {
        ASSERT_TRUE(entry.message);
        EXPECT_EQ(entry.channel, uint32_t(QuarnChannelControl));
        EXPECT_EQ(entry.message->simple_action().action(), vexo_pb::SimpleAction::ACTION_TYPE_ECHO_REQUEST);
    }
}

TEST_F(SimDeviceTest, AnswersRemoteProcedureCallsByRequestId) {
    start();
    connect();
    struct Case {
        int64_t id;
        std::function<void(vexo_pb::RpcRequest&)> fill;
        vexo_pb::RpcResponse::WhichCase answer;
    };
    const std::vector<Case> cases{
        {7, [](auto& r) { r.mutable_capture_setting()->set_fps(vexo_pb::FPS_60); },
         vexo_pb::RpcResponse::kCaptureSetting},
        {8, [](auto& r) { r.mutable_private_screen_setting()->set_enable(true); },
         vexo_pb::RpcResponse::kPrivateScreenSetting},
        {0, [](auto& r) { r.mutable_quit_super_screen(); }, vexo_pb::RpcResponse::kQuitSuperScreen},
        {9, [](auto& r) { r.mutable_mouse_switch_request()->set_enable(true); },
         vexo_pb::RpcResponse::kMouseSwitchResponse},
        {10, [](auto& r) { r.mutable_send_video_track_req()->add_video_track_index(0); },
         vexo_pb::RpcResponse::kSendVideoTrackRsp},
    };
    for (const auto& c : cases)
        sendToDevice(QuarnChannelText, rpc(c.id, c.fill));

    const auto answers = messagesOn(QuarnChannelText, cases.size());
    ASSERT_EQ(answers.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        ASSERT_TRUE(answers[i].has_rpc_response());
        EXPECT_EQ(answers[i].rpc_response().response_header().request_id(), cases[i].id);
        EXPECT_EQ(answers[i].rpc_response().which_case(), cases[i].answer);
    }
}

TEST_F(SimDeviceTest, HeldAnswersGoOutOnRelease) {
    start();
    device->holdRpcAnswers(true);
    connect();
    sendToDevice(QuarnChannelText, rpc(3, [](auto& r) { r.mutable_quit_super_screen(); }));
    ASSERT_TRUE(engine.waitFor([&] { return device->received().size() == 1; }));
    device->sync();
    // An answer sent in spite of the hold would arrive before this marker.
    ASSERT_EQ(device->sendText(0, QuarnChannelText, "marker"), QuarnSuccess);
    ASSERT_TRUE(engine.waitFor([&] { return !received(handle, QuarnChannelText).empty(); }));
    EXPECT_EQ(received(handle, QuarnChannelText).front(), "marker");

    device->releaseHeldRpcAnswers();
    ASSERT_TRUE(engine.waitFor([&] { return received(handle, QuarnChannelText).size() == 2; }));
    VexoPb_Message answer;
    ASSERT_TRUE(PbCodec::decode(received(handle, QuarnChannelText).back(), answer));
    EXPECT_EQ(answer.rpc_response().response_header().request_id(), 3);
}

TEST_F(SimDeviceTest, VideoComesAtTheSizeAskedForOnTheDispatchClock) {
    SimDeviceOptions options = smallDevice();
    options.framesPerSecond = 10;
    start(options);
    VexoPb_ConnectOptions connectOptions;
    auto* params = connectOptions.mutable_capture_params();
    params->set_choose_resolution_type(vexo_pb::ChooseType_RESOLUTION);
    params->mutable_choose_resolution()->set_width(64);
    params->mutable_choose_resolution()->set_height(36);
    connect(PbCodec::encode(connectOptions));
    EXPECT_EQ(device->pictureSize(), (std::pair<int32_t, int32_t>{64, 36}));
    ASSERT_TRUE(engine.waitForCount(handle, Kind::mediaTrack, 2));

    const VideoRenderConfig render{nullptr, 0, 0};
    ASSERT_EQ(controller().startVideoRender(handle, &render), QuarnSuccess);
    const uint64_t before = device->framesSent();
    testLoop().advance(0.1);
    ASSERT_TRUE(engine.waitForCount(handle, Kind::frameChange, 1));
    EXPECT_TRUE(engine.waitFor([&] { return device->framesSent() == before + 1; }));
    EXPECT_EQ(engine.events(handle, Kind::frameChange).front().viewPort.width, 64.0f);

    // A new size asked for by remote procedure call changes the picture at once.
    sendToDevice(QuarnChannelText, rpc(1, [](auto& r) {
                     r.mutable_capture_setting()->set_resolution_width(32);
                     r.mutable_capture_setting()->set_resolution_height(20);
                 }));
    ASSERT_TRUE(engine.waitForCount(handle, Kind::frameChange, 2));
    const auto change = engine.events(handle, Kind::frameChange).back().viewPort;
    EXPECT_EQ(change.width, 32.0f);
    EXPECT_EQ(change.height, 20.0f);
}

// A file-transfer window's link to the device carries no picture: it stays quiet while the window is idle.
TEST_F(SimDeviceTest, APeerConnectedForFileTransferIsSentNoPicture) {
    SimDeviceOptions options = smallDevice();
    options.framesPerSecond = 10;
    start(options);
    VexoPb_ConnectOptions connectOptions;
    connectOptions.set_capture_type(VexoPb_ConnectOptions::CT_FILETRANSFER);
    connect(PbCodec::encode(connectOptions));
    testLoop().advance(1);
    device->sync();
    EXPECT_EQ(device->framesSent(), 0u);
    EXPECT_EQ(testLoop().advance(1), 0u) << "the device still schedules frames";
}

TEST_F(SimDeviceTest, VirtualDisplaysJoinAndLeaveTheScreenList) {
    start();
    connect();
    sendToDevice(QuarnChannelControl, echoRequest(0));
    messagesOn(QuarnChannelText, 1);

    sendToDevice(QuarnChannelText, rpc(5, [](auto& r) {
                     auto* create = r.mutable_create_virtual_display_req();
                     create->set_virtual_display_count(1);
                     auto* size = create->add_local_resolution();
                     size->set_width(144);
                     size->set_height(90);
                 }));
    auto messages = messagesOn(QuarnChannelText, 3);
    ASSERT_TRUE(messages[1].has_screens());
    ASSERT_EQ(messages[1].screens().screens_size(), 2);
    const auto& added = messages[1].screens().screens(1);
    EXPECT_EQ(added.screen_type(), vexo_pb::ScreenType_Virtual);
    EXPECT_EQ(added.current_resolution().width(), 144);
    EXPECT_EQ(messages[2].rpc_response().create_virtual_display_rsp().error_code(), 0);

    sendToDevice(QuarnChannelText,
                 rpc(6, [&](auto& r) { r.mutable_remove_virtual_display_req()->add_screen_id(added.id()); }));
    messages = messagesOn(QuarnChannelText, 5);
    EXPECT_EQ(messages[3].screens().screens_size(), 1);
}

TEST_F(SimDeviceTest, AnOlderCaptureConfigurationIsAnsweredAndApplied) {
    start();
    connect();
    VexoPb_Message message;
    message.set_seq(12);
    auto* config = message.mutable_capture_config();
    config->set_resolution_width(100);
    config->set_resolution_height(50);
    config->set_config_flag(3);
    sendToDevice(QuarnChannelText, message);

    const auto answers = messagesOn(QuarnChannelText, 1);
    ASSERT_TRUE(answers.front().has_capture_config_response());
    EXPECT_EQ(answers.front().capture_config_response().request_seq(), 12);
    EXPECT_EQ(answers.front().capture_config_response().config_flag(), 3);
    EXPECT_EQ(device->pictureSize(), (std::pair<int32_t, int32_t>{100, 50}));
}

TEST_F(SimDeviceTest, TextThatIsNoEnvelopeIsKeptAsText) {
    start();
    connect();
    ASSERT_EQ(controllerSend(handle, QuarnChannelControl, R"({"action":"mouse_move","x":1})"), QuarnSuccess);
    ASSERT_TRUE(engine.waitFor([&] { return device->received().size() == 1; }));
    const auto entry = device->received().front();
    EXPECT_FALSE(entry.message);
    EXPECT_EQ(entry.text, R"({"action":"mouse_move","x":1})");
    EXPECT_EQ(entry.peer, device->connectedPeers().front());
}

TEST_F(SimDeviceTest, DownloadsCrossTheStandInPacedOnTheDispatchClock) {
    SimDeviceOptions options = smallDevice();
    options.featureLevels.fileTransferFtp2 = 2;
    start(options);
    connect();
    std::string data(450000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 13);
    ScratchFolder::write(device->fileSystem().defaultFolder() / "big.bin", data);
    const auto toDevice = [&](VexoPb_FileTransferFtpResponse answer) {
        VexoPb_Message message;
        *message.mutable_rpc_response()->mutable_file_transfer_ftp_response() = std::move(answer);
        sendToDevice(QuarnChannelControl, message);
    };

    VexoPb_Message request;
    *request.mutable_rpc_request() =
        FileTransferRequests::rpc(FileTransferRequests::sendRequest(21, ":/Default/big.bin", std::nullopt));
    request.mutable_rpc_request()->mutable_request_header()->set_request_id(40);
    sendToDevice(QuarnChannelControl, request);
    auto text = messagesOn(QuarnChannelText, 1);
    ASSERT_EQ(text[0].rpc_response().response_header().request_id(), 40);
    EXPECT_EQ(text[0].rpc_response().file_transfer_ftp_response().send_response().err(), vexo_pb::FT_SUCCEEDED);
    device->sync();
    testLoop().advance(0);
    text = messagesOn(QuarnChannelText, 2);
    ASSERT_TRUE(text[1].rpc_request().file_transfer_ftp_request().has_file_ask());

    VexoPb_FileTransferFtpResponse confirm;
    *confirm.mutable_file_confirm()->mutable_id() = text[1].rpc_request().file_transfer_ftp_request().file_ask().id();
    confirm.mutable_file_confirm()->set_err(vexo_pb::FT_SUCCEEDED);
    toDevice(confirm);
    std::string received;
    for (size_t count = 1; count <= 3; ++count) {
        const auto blocks = messagesOn(QuarnChannelFile, count);
        ASSERT_EQ(blocks.size(), count);
        received += blocks.back().rpc_request().file_transfer_ftp_request().file_block().data();
        device->sync();
        testLoop().advance(SimFileSystem::kSpeedyInterval);
    }
    EXPECT_EQ(received, data);
    for (const auto& block : messagesOn(QuarnChannelFile, 3)) {
        VexoPb_FileTransferFtpResponse blockConfirm;
        const auto& pushed = block.rpc_request().file_transfer_ftp_request().file_block();
        *blockConfirm.mutable_block_confirm()->mutable_id() = pushed.id();
        blockConfirm.mutable_block_confirm()->set_block_id(pushed.block_id());
        blockConfirm.mutable_block_confirm()->set_err(vexo_pb::FT_SUCCEEDED);
        toDevice(blockConfirm);
    }
    text = messagesOn(QuarnChannelText, 3);
    ASSERT_TRUE(text[2].rpc_request().file_transfer_ftp_request().has_complete());
    EXPECT_EQ(text[2].rpc_request().file_transfer_ftp_request().complete().id().file_index(), 1);
}

} // namespace

TEST_F(SimDeviceTest, ItsInputLogNamesTheKindsOfKeysAndButtonsButNeverWhichKey) {
    std::mutex mutex;
    std::vector<std::string> logged;
    SimDeviceOptions options = smallDevice();
    options.inputLog = [&](const std::string& kind) {
        std::lock_guard lock(mutex);
        logged.push_back(kind);
    };
    start(std::move(options));
    connect();
    for (const char* text : {R"({"action":"kbd_press","key":65})", R"({"action":"mouse_move_absolute","x":1,"y":2})",
                             R"({"action":"mouse_press","button":1})", R"({"action":"kbd_release","key":65})",
                             "not json", R"({"action":7})"})
        ASSERT_EQ(controllerSend(handle, QuarnChannelControl, text), QuarnSuccess);
    ASSERT_TRUE(engine.waitFor([&] { return device->received().size() == 6; }));
    device->sync();
    std::lock_guard lock(mutex);
    EXPECT_EQ(logged, (std::vector<std::string>{"kbd_press", "mouse_press", "kbd_release"}));
}

TEST_F(SimDeviceTest, KeepsTheApplicationLaunchesItIsAskedFor) {
    start();
    connect();
    const auto launch = [](const char* id, const char* name, const char* path) {
        VexoPb_Message message;
        auto* app = message.mutable_launch_app();
        app->set_dapp_id(id);
        app->set_name(name);
        app->set_target_path(path);
        return message;
    };
    VexoPb_Message show;
    show.mutable_show_app()->set_dapp_id("d-3");
    sendToDevice(QuarnChannelControl, launch("d-1", "图片查看器", "C:\\viewer.exe"));
    sendToDevice(QuarnChannelControl, show);
    sendToDevice(QuarnChannelControl, launch("d-2", "Zoë Notes", ""));
    ASSERT_TRUE(engine.waitFor([&] { return device->received().size() == 3; }));
    device->sync();
    const auto launched = device->launchedApps();
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0].dapp_id(), "d-1");
    EXPECT_EQ(launched[0].name(), "图片查看器");
    EXPECT_EQ(launched[0].target_path(), "C:\\viewer.exe");
    EXPECT_EQ(launched[1].dapp_id(), "d-2");
    EXPECT_TRUE(launched[1].target_path().empty());
    EXPECT_TRUE(launched[1].args().empty());
}
