// A control session from the start of a connection to its first frame, its statistics and its end, against the
// engine stand-in, DevService and a simulated device, all on loopback.

#include "Common/UI/MyLabel.h"
#include "Common/UI/ToastUI.h"
#include "tests/integration/ControlSession/ControlSessionLoopbackFixture.h"

namespace {

using ::testing::ElementsAre;

// The stages build on each other: the statistics need the live session, and the last counts need
// the ended one.
TEST_F(ControlSessionLoopbackTest, FromStartToFirstFrameStatisticsAndEnd) {
    startDevice();
    std::vector<ScreenSize> sizes;
    // Observed before the session starts, so that the size announced with the first frame is not
    // missed.
    auto token = NotificationCenter::defaultCenter().observe("remoteFrameSizeDidChange", nullptr, nullptr,
                                                             [&](const Notification& note) {
                                                                 if (const auto* size = note.info<ScreenSize>("size"))
                                                                     sizes.push_back(*size);
                                                             });
    startSession();
    // The flag turns false with the session's first picture, so its negation is the sign of a
    // picture throughout these tests.
    ASSERT_TRUE(waitForPicture([&] { return !manager->controlStreamerModel().isFirstDisplay; }));

    // What the device got to connect with.
    const auto options = device->lastConnectOptions();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->type_value(), -1);
    EXPECT_EQ(options->capture_type(), 1);
    EXPECT_EQ(options->client_type(), 4);
    EXPECT_FALSE(options->force_virtual_display());
    ASSERT_FALSE(sizes.empty());
    const auto [width, height] = device->pictureSize();
    EXPECT_EQ(sizes.front(), (ScreenSize{double(width), double(height)}));
    EXPECT_EQ(analytics.named("show_connect_view_success").size(), 1u);
    const auto start = analytics.named("event_control_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(RecordedAnalytics::param(start[0], "state"), "1");
    // The event manager holds the room's connection handle while the session lives; after the end
    // it must be back at 0, as checked at the bottom.
    EXPECT_EQ(events->handle, room->connectionHandle());

    // A poor link staged in the engine reaches the state panel's texts.
    QuarnSetStatsOverrides(R"({"media":{"current_delay":999.01,"band_width":1024,"current_packet_loss_rate":0.0125}})");
    // A delay of 999.01 comes out as 1000, which rounding to the nearest number would not give,
    // and the panel shows it as 999+. The loss rate 0.0125 is 1.25 percent and is shown as 1.3;
    // the bandwidth 1024 becomes 1.0 Kbps.
    ASSERT_TRUE(waitAdvancing([&] { return manager->controlStateInfoModel.currentDelayNum == 1000; }, 0.5));
    const auto& info = manager->controlStateInfoModel;
    EXPECT_EQ(info.currentDelay, "999+\u2006ms");
    EXPECT_DOUBLE_EQ(info.lostRate, 1.3);
    EXPECT_EQ(info.detailInfo.at(LocalizedTable::text("Control.RemoteInfo.bandWidth")), "1.0\u2006Kbps");

    // Two ways of ending are called in a row, and the end must still be reported just once.
    manager->closeConnect();
    manager->removeSelfAndTerminal(false);
    ASSERT_TRUE(waitFor([&] { return !manager->isConnecting.value(); }));
    EXPECT_EQ(analytics.named("webrtc_connection").size(), 1u);
    EXPECT_EQ(analytics.named("connect_duration").size(), 1u);
    EXPECT_TRUE(analytics.named("event_control_start").size() == 1u);
    EXPECT_EQ(events->handle, 0u);
}

TEST_F(ControlSessionLoopbackTest, ADeviceRefusingEveryConnectIsTriedFiveTimesThenTheWindowCloses) {
    SimDeviceOptions options;
    options.connectAnswer = 4711;
    startDevice(options);
    startSession();
    // The retries wait on the manual clock: up to 200 steps of 0.1 seconds cover 20 seconds of it,
    // with up to 50 real milliseconds after each step for the loopback to answer.
    ASSERT_TRUE(waitAdvancing([&] { return !page.window.isVisible(); }, 0.1));
    EXPECT_EQ(manager->controlStreamerModel().retryTime, 5);
    // Five retries still make a single failure event, and it carries the device's own code.
    const auto failures = analytics.named("show_connect_view_fail");
    ASSERT_EQ(failures.size(), 1u);
    ASSERT_TRUE(failures[0].error);
    EXPECT_EQ(failures[0].error->code, 4711);
}

// Counts the joins that reached the service. The path is matched by a part of it, because the full
// one goes on with the kind of join and the device.
size_t joinRequests() {
    size_t count = 0;
    for (const auto& request : sharedDevService().hook().requests())
        count += request.path.find("/room/join") != std::string::npos ? 1 : 0;
    return count;
}

TEST_F(ControlSessionLoopbackTest, TakenOverByAnotherControllerTheSessionEndsWithoutRejoining) {
    startDevice();
    startSession();
    ASSERT_TRUE(waitForPicture([&] { return !manager->controlStreamerModel().isFirstDisplay; }));
    // Taken once the picture is there, when the session's own join is over, so that a higher count
    // later can only mean a rejoin.
    const size_t joins = joinRequests();
    ASSERT_EQ(DevServiceSignaling::broker()->kickControllers(kDevice), 1u);
    ASSERT_TRUE(waitAdvancing([&] { return !page.window.isVisible(); }, 0.1));
    // The window is closed by now; five more seconds give a delayed rejoin the chance to show
    // itself before the counts are compared.
    testLoop().advance(5);
    testLoop().drain();
    EXPECT_EQ(joinRequests(), joins);
    EXPECT_EQ(manager->controlStreamerModel().retryTime, 0);
}

TEST_F(ControlSessionLoopbackTest, AForcedJoinTakesTheDeviceOverAndTheSessionHoldingItEnds) {
    startDevice();
    startSession();
    ASSERT_TRUE(waitForPicture([&] { return !manager->controlStreamerModel().isFirstDisplay; }));
    // As far as the service knows, another computer holds the device too.
    sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
        if (auto* held = account.device(kDevice))
            held->participants.push_back({"other-client", "other-device", "Other", 4, std::nullopt, 0});
    });

    // The second session has a window and a room of its own. The test ends them itself, since the
    // fixture's TearDown knows only the first session.
    OffscreenWindow otherPage;
    auto otherRoom = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
    ConnectDeviceInput input;
    input.roomManager = otherRoom;
    input.deviceId = kDevice;
    input.forceJoin = true;
    auto taker = ConnectManager::make(input);
    taker->setContainerWindowController(otherPage.binding);
    taker->startConnection(false);

    ASSERT_TRUE(waitAdvancing([&] { return !page.window.isVisible(); }, 0.1));
    // No retry was made: the first session took the loss of the device as its end, not as a broken
    // link to mend.
    EXPECT_EQ(manager->controlStreamerModel().retryTime, 0);
    ASSERT_TRUE(waitForPicture([&] { return !taker->controlStreamerModel().isFirstDisplay; }));
    EXPECT_TRUE(otherPage.window.isVisible());
    taker->removeSelfAndTerminal(false);
    ASSERT_TRUE(waitFor([&] { return !taker->isConnecting.value(); }));
    otherRoom->exitRoom("test over");
}

TEST_F(ControlSessionLoopbackTest, AJoinRefusedWithAnOldVersionEndsAtOnceAndTheCloseReportsIt) {
    startDevice();
    // The reply takes the place of the service's answer on this device's join path, so the session
    // gets code 2006 as the result of its join.
    DevServiceFault refusal;
    refusal.kind = DevServiceFault::Kind::reply;
    refusal.path = std::string("/api/v1/room/join/by_device/") + kDevice;
    refusal.body = R"({"code":2006,"msg":"The remote device needs an update"})";
    sharedDevService().hook().addFault(refusal);
    startSession();
    ASSERT_TRUE(waitAdvancing([&] { return !page.window.isVisible(); }, 0.1));
    // A single request shows that this refusal is final, unlike a device's refused connect, which
    // is tried again.
    EXPECT_EQ(joinRequests(), 1u);

    // The start is reported as failed with the step in type_string and the code in type_num. After
    // that the shared error record holds no code, so this refusal does not stay behind in it.
    manager->closeConnect();
    const auto start = analytics.named("event_control_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(RecordedAnalytics::param(start[0], "state"), "0");
    EXPECT_EQ(RecordedAnalytics::param(start[0], "type_string"), "http_join_room");
    EXPECT_EQ(RecordedAnalytics::param(start[0], "type_num"), "2006");
    EXPECT_EQ(ConnectErrorRecord::shared().errorCode, ConnectErrorRecord::kNoCode);
    auto uploads = [] {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.path == "/api/v1/room/notify/user_device/upload_log" ? 1 : 0;
        return count;
    };
    // The upload request reaches the service some time after the close, so its count is polled
    // instead of being read once.
    ASSERT_TRUE(waitFor([&] { return uploads() == 1; }));
}

TEST_F(ControlSessionLoopbackTest, AColourRefusalIsExplainedAndAVirtualDisplayCallAlwaysFinishes) {
    startDevice();
    // The engine negotiates here, so only the "true colour is off" notice applies.
    device->setCaptureSettingErrors({{-6, R"({"error_code":5})"}});
    device->setCreateVirtualDisplayCode(3);
    startSession();
    // A picture alone does not show that calls can be made, so the wait also asks for the RPC
    // manager to be ready before the test uses it.
    ASSERT_TRUE(waitForPicture([&] {
        return !manager->controlStreamerModel().isFirstDisplay &&
               manager->controlStreamerModel().pbRpcManager().isReady();
    }));
    manager->updateConfig({ScreenSourceUserType::setColor, ScreenSourceModelConfigFlag::color});
    ASSERT_TRUE(waitFor([&] { return page.page->myToast().isShowingToast(); }));

    // The toast that names the device's refusal carries the error icon.
    const auto shownToast = [&]() -> ToastUI* {
        auto* back = page.page->myToast().toastBackView();
        return back ? back->findChild<ToastUI*>() : nullptr;
    };
    // One toast at a time: the colour notice is let go first.
    const auto clearToast = [&] {
        testLoop().advance(5);
        testLoop().drain();
        ASSERT_TRUE(waitFor([&] { return !page.page->myToast().isShowingToast(); }));
    };
    clearToast();
    // Shared by both calls below: 1 after the refusal and 2 after the time-out, so a callback that
    // ran twice would show up too.
    int finished = 0;
    manager->controlStreamerModel().createVirtualDisplay([&] { ++finished; });
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    // The toast is awaited apart from the callback, as it need not be there at the same moment.
    // The 3 in its text is the code set on the device above.
    ASSERT_TRUE(waitFor([&] {
        auto* toast = shownToast();
        return toast && toast->label()->stringValue().contains(QStringLiteral("3"));
    }));
    EXPECT_EQ(shownToast()->level(), ToastLevel::haveIconWithError);
    // Moves the clock on after the answer, to show that no late timer finishes the same call a
    // second time.
    testLoop().advance(20);
    testLoop().drain();
    EXPECT_EQ(finished, 1);

    // A call that times out finishes too, and is only logged.
    clearToast();
    // With the answers held back, only the time-out can finish this call; the clock then jumps one
    // second past it.
    device->holdRpcAnswers(true);
    manager->controlStreamerModel().createVirtualDisplay([&] { ++finished; });
    device->sync();
    testLoop().advance(ControlStreamerModel::kVirtualDisplayTimeout + 1);
    ASSERT_TRUE(waitFor([&] { return finished == 2; }));
    testLoop().drain();
    EXPECT_FALSE(page.page->myToast().isShowingToast());
    device->holdRpcAnswers(false);
}

// The session proper after the echo answer, with the window's real input-event manager sending the queries.
TEST_F(ControlSessionLoopbackTest, TheSessionStartAsksOnceForMetricsAndLockStateAndStoresTheAnswers) {
    startDevice();
    FeatureLevels levels;
    levels.systemMetrics = 3;
    levels.simpleAction = 1;
    device->setFeatureLevels(levels);
    vexo_pb::SettingMetric setting;
    setting.set_keep_mute(true);
    // On in the device's answer, yet it must be stored as off further down.
    setting.set_auto_lock(true);
    setting.set_private_screen(true);
    device->setMetricsSetting(setting);
    VexoPb_SecureDesktopState locked;
    locked.set_is_locked(true);
    locked.set_is_support_auto_logon(true);
    device->setLockState(locked);

    auto inputEvents = std::make_shared<ControlEventManager>();
    startSession(inputEvents);
    auto& storage = KeyValueStorageManager::shared();
    // The lock state and the settings come from separate queries, so the wait needs both. It also
    // makes sure of the privateScreen entry, as at() throws for a device that has none.
    ASSERT_TRUE(waitFor([&] {
        return manager->controlStreamerModel().controlledScreenLockState && storage.privateScreen.get().count(kDevice);
    }));
    EXPECT_TRUE(manager->controlStreamerModel().controlledScreenLockState->is_locked());
    EXPECT_TRUE(storage.muteController.get().at(kDevice));
    // The peer does not know the remote auto-lock: off whatever it says.
    EXPECT_FALSE(storage.autoLock.get().at(kDevice));
    EXPECT_TRUE(storage.privateScreen.get().at(kDevice));
    // The saved settings follow the screen list as the plain configuration of a peer without the call.
    ASSERT_TRUE(waitFor([&] {
        const auto got = device->received();
        return std::any_of(got.begin(), got.end(),
                           [](const auto& r) { return r.message && r.message->has_capture_config(); });
    }));
    device->sync();
    size_t metrics = 0, queries = 0;
    // Each has_ call adds 0 or 1, so the sums are the numbers of messages that carried each query,
    // and a repeated query would make 2.
    for (const auto& received : device->received()) {
        if (!received.message)
            continue;
        metrics += received.message->has_system_metrics();
        queries += received.message->has_query_system_state();
    }
    EXPECT_EQ(metrics, 1u);
    EXPECT_EQ(queries, 1u);
}

} // namespace

namespace {

TEST(RemoteCursorShapeTest, ImageCursorsHaveTheirHotSpotAtTheCentre) {
    // Neighbouring raw values need not both be known: 32647 gives no type, while 32648 is the
    // forbidden cursor.
    EXPECT_FALSE(cursorTypeFromRaw(32647));
    EXPECT_EQ(cursorTypeFromRaw(32648), CursorType::no);
    EXPECT_EQ(localCursor(CursorType::no).shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(localCursor(CursorType::icon).shape(), Qt::ArrowCursor);
    EXPECT_STREQ(localCursorImageName(CursorType::size), localCursorImageName(CursorType::sizeAll));
    const QCursor help = localCursor(CursorType::help);
    // This one is drawn from an image. Its hot spot of 16, 16 is the middle of a 32 pixel square;
    // the width is only a lower bound, so a larger pixmap passes too.
    EXPECT_EQ(help.shape(), Qt::BitmapCursor);
    EXPECT_EQ(help.hotSpot(), QPoint(16, 16));
    EXPECT_GE(help.pixmap().width(), 32);
}

} // namespace
