// A control window from opening to its first frame, full screen and back, dragging and closing, against the engine
// stand-in, DevService and a simulated device, all on loopback and drawn offscreen.

#include "Common/UI/Alerts.h"
#include "Common/UI/SheetAttachment.h"
#include "tests/integration/ControlWindow/ControlWindowLoopbackFixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

namespace {

using namespace control_window_test;

TEST_F(ControlWindowLoopbackTest, TheWindowConnectsShowsTheFirstFrameAndEndsTheSessionOnClose) {
    open();
    auto page = controller->page();
    // The wallpaper covers the page until the picture comes.
    EXPECT_TRUE(page->wallpaperView()->isVisible());
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(); })));
    EXPECT_FALSE(page->wallpaperView()->isVisible());

    // The window took the picture plus the strip, limited to the screen.
    const QRect screen = screenGeometry();
    const auto [width, height] = device->pictureSize();
    const QSize expected(std::min(int(width), screen.width()), std::min(int(height) + 40, screen.height()));
    EXPECT_EQ(controller->window()->size(), expected.expandedTo(controller->window()->minimumSize()));
    // The picture fills the page below the strip, behind the input view.
    const QWidget* remote = controller->remoteFrameViewController().view();
    EXPECT_EQ(remote->geometry(), QRect(0, 40, controller->window()->width(), controller->window()->height() - 40));
    // The engine's view fills it.
    EXPECT_EQ(remote->findChild<MetalView*>()->geometry(), remote->rect());
    EXPECT_EQ(page->controlEventView()->geometry().top(), 40);
    ASSERT_EQ(device->connectedPeers().size(), 1u);

    controller->window()->close();
    const auto ended = analytics.named("terminate_connection");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(RecordedAnalytics::param(ended[0], "device_id"), kDevice);
    // The list entry goes only once the connection is down.
    ASSERT_TRUE(waitFor([&] { return removed == 1; }));
    EXPECT_FALSE(controller->connectManager()->isConnecting.value());
    EXPECT_EQ(refreshCount, 1);
    EXPECT_TRUE(waitFor([&] { return device->connectedPeers().empty(); }));
}

TEST_F(ControlWindowLoopbackTest, ThePageAnnouncesLocalControllersAndClosingEndsThePendingUnlock) {
    auto& pads = ExternalDeviceManager::shared().gamePads;
    auto pad = std::make_shared<GamePadModel>();
    pad->index = GamePadIndex::index2;
    pads[GamePadIndex::index2] = pad;
    open();
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(); })));
    // Once the control channel is ready the device hears of every plugged-in controller.
    const auto announced = [&] {
        for (const auto& received : device->received()) {
            const QJsonObject text = QJsonDocument::fromJson(QByteArray::fromStdString(received.text)).object();
            if (received.channel == QuarnChannelControl && text.value("action").toString() == "gpd_connect" &&
                text.value("index").toInt() == 1)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(waitFor(announced));
    pads.erase(GamePadIndex::index2);

    auto page = controller->page();
    auto& unlock = *page->quickUnlockModel();
    unlock.curCodeText = "secret";
    unlock.startDelayCheckNoReturn();
    auto biometrics = std::make_shared<FakeBiometricAuth>();
    BiometricAuth::setShared(biometrics);
    auto& checks = BiometricAuthManager::shared();
    checks.requestAuthenticateWithBiometrics("another-device", 0, nullptr);
    checks.requestAuthenticateWithBiometrics(kDevice, 0, nullptr);
    ASSERT_EQ(checks.openPrompts(), 2u);
    controller->window()->close();
    // The password waiting for an answer and the device's pending check go with the window; others stay.
    EXPECT_FALSE(unlock.curCodeText);
    EXPECT_EQ(checks.openPrompts(), 1u);
    checks.invalidateVerifying("another-device");
    BiometricAuth::setShared(nullptr);
}

TEST_F(ControlWindowLoopbackTest, ANewScreenListResizesTheWindowToTheChosenResolutionWhenAsked) {
    open();
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(); })));
    auto page = controller->page();
    const QSize before = controller->window()->size();
    // The device's screen list may come again at any turn and replace the record: each step takes the current one.
    const auto screen = [&] { return controller->connectManager()->currentScreenInfo; };
    ASSERT_TRUE(screen());
    // Not asked: the size stays.
    page->updateWindowSizeIfNeed();
    EXPECT_EQ(controller->window()->size(), before);

    screen()->configWidth = 1000;
    screen()->configHeight = 1000;
    page->needUpdateWindowSize = true;
    page->updateWindowSizeIfNeed();
    EXPECT_FALSE(page->needUpdateWindowSize);
    EXPECT_EQ(page->localMouse().currentResolutionSize, (Ruvane::Size{1000, 1000}));
    // The window asks for a square picture under its strip, and takes it when the window system reports it.
    const QSize asked = controller->window()->windowHandle()->geometry().size();
    EXPECT_NE(asked, before);
    EXPECT_EQ(asked.width(), asked.height() - 40);
    EXPECT_TRUE(waitFor([&] { return controller->window()->size() == asked; }));

    // A zero resolution only clears the flag: the window asks for no other frame. What the window system reports
    // later is no answer to this call, so the frame asked for is read at once.
    screen()->configWidth = 0;
    screen()->configHeight = 0;
    page->needUpdateWindowSize = true;
    page->updateWindowSizeIfNeed();
    EXPECT_FALSE(page->needUpdateWindowSize);
    EXPECT_EQ(controller->window()->windowHandle()->geometry().size(), asked);
}

TEST_F(ControlWindowLoopbackTest, FullScreenHoldsThePictureOverTheScreenAndLeavingRestoresTheWindow) {
    open();
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(); })));
    auto page = controller->page();
    const QRect windowed = controller->window()->geometry();
    QWidget* remote = controller->remoteFrameViewController().view();

    controller->toggleFullScreen();
    // The windowed frame is kept for the device's next window; nothing is kept while in full screen.
    WindowRecordDefaults records;
    WindowInitLocation location(records);
    const auto saved = location.load(std::string(kDevice));
    ASSERT_TRUE(saved);
    controller->saveWindowInitLocation();
    EXPECT_EQ(location.load(std::string(kDevice)), saved);
    EXPECT_EQ(saved->windowRect.width, windowed.width());
    EXPECT_EQ(saved->windowRect.height, windowed.height());
    EXPECT_TRUE(controller->isFullScreen);
    EXPECT_TRUE(controller->didEnterFullScreen);
    EXPECT_FALSE(controller->isWindowFullScreenAnimating);
    EXPECT_EQ(page->inputViewTop(), 0);
    EXPECT_TRUE(page->controlTitleBarController().view()->isHidden());
    const QRect screen = screenGeometry();
    EXPECT_TRUE(waitFor([&] { return controller->window()->geometry() == screen; }));
    EXPECT_EQ(remote->geometry(), QRect(0, 0, screen.width(), screen.height()));
    EXPECT_EQ(remote->findChild<MetalView*>()->geometry(), remote->rect());
    // Anything moving the picture in full screen is undone at once.
    remote->setGeometry(10, 10, 100, 100);
    EXPECT_EQ(remote->geometry(), QRect(0, 0, screen.width(), screen.height()));

    controller->toggleFullScreen();
    EXPECT_FALSE(controller->isFullScreen);
    EXPECT_FALSE(controller->observesRemoteFrame());
    EXPECT_EQ(page->inputViewTop(), 40);
    EXPECT_FALSE(page->controlTitleBarController().view()->isHidden());
    EXPECT_TRUE(waitFor([&] { return controller->window()->geometry() == windowed; }));
    EXPECT_EQ(remote->geometry(), QRect(0, 40, windowed.width(), windowed.height() - 40));
    // No longer watched once out of full screen.
    remote->setGeometry(10, 10, 100, 100);
    EXPECT_EQ(remote->geometry(), QRect(10, 10, 100, 100));
}

TEST_F(ControlWindowLoopbackTest, DraggingTheStripMovesTheWindow) {
    open();
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(); })));
    QWidget* strip = controller->page()->controlTitleBarController().moveableView();
    const QPoint before = controller->window()->pos();
    const QPointF start = strip->mapToGlobal(QPointF(300, 20));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 20), start, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(strip, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(330, 45), start + QPointF(30, 25), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(330, 45), start + QPointF(30, 25), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &release);
    EXPECT_EQ(controller->window()->pos(), before + QPoint(30, 25));
}

TEST_F(ControlWindowLoopbackTest, AWindowRestoredFromItsRecordKeepsItsFrameWhenThePictureComes) {
    const auto screen = screenFrame(QGuiApplication::primaryScreen());
    ASSERT_TRUE(screen);
    DeviceLastWindowInfo info;
    info.videoRect = {0, 0, 640, 360};
    info.windowRect = {screen->x + 40, screen->y + 30, 700, 480};
    info.screenRect = *screen;
    WindowRecordDefaults records;
    WindowInitLocation(records).save(info, kDevice);

    open();
    ASSERT_EQ(controller->windowInitFitResult().type, WindowInitLocationResultType::useRecommend);
    const QRect restored = controller->window()->geometry();
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(); })));
    EXPECT_EQ(controller->window()->geometry(), restored);
}

// Another window of the program, counting the presses that reach it.
class PressCountingWindow final : public QWidget {
public:
    int presses = 0;

    bool press() {
        const QPointF at(width() / 2.0, height() / 2.0);
        QMouseEvent event(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(this, &event);
        return presses > 0;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
};

TEST_F(ControlWindowLoopbackTest, TheEndOfThePrivacyScreenHoldsTheWholeProgramUntilItsAlertIsPressed) {
    open();
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(); })));
    PressCountingWindow other;
    other.resize(200, 120);
    other.show();

    device->reportError(-7);
    QPointer<QMessageBox> alert;
    ASSERT_TRUE(waitFor([&] {
        alert = qobject_cast<QMessageBox*>(SheetAttachment::shownSheet(controller->window()));
        return alert != nullptr;
    }));
    EXPECT_EQ(alert->text().toStdString(), LocalizedTable::text("Control.PrivateScreen.quit"));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_FALSE(other.press()) << "another window of the program took a press while the alert showed";

    alert->buttons().front()->click();
    ASSERT_TRUE(waitFor([&] { return alert.isNull() || !alert->isVisible(); }));
    EXPECT_TRUE(other.press());
}

// A second question that holds the program while the first shows: the same peer ending its privacy screen twice,
// or another window's question (a transfer's name question, another session's end). Neither keeps the other's
// input away: the one in front is answered by the keyboard, the other by a press, and the program takes input again.
TEST_F(ControlWindowLoopbackTest, TwoAlertsThatEachHoldTheProgramAreBothAnsweredInTurn) {
    open();
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(); })));
    PressCountingWindow other;
    other.resize(200, 120);
    other.show();
    const auto shownAlerts = [] {
        QList<QPointer<QMessageBox>> alerts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* alert = qobject_cast<QMessageBox*>(widget); alert && alert->isVisible())
                alerts.push_back(alert);
        }
        return alerts;
    };

    for (const bool samePeer : {true, false}) {
        SCOPED_TRACE(samePeer ? "the same peer twice" : "another window's question");
        other.presses = 0;
        device->reportError(-7);
        ASSERT_TRUE(waitFor([&] { return shownAlerts().size() == 1; }));
        int answered = 0;
        if (samePeer)
            device->reportError(-7);
        else
            showProgramAlert(&other, QStringLiteral("report.txt"), QString(), std::nullopt,
                             {QStringLiteral("Keep Both"), QStringLiteral("Skip")}, nullptr, [&](int) { ++answered; });
        ASSERT_TRUE(waitFor([&] { return shownAlerts().size() == 2; }));
        EXPECT_FALSE(other.press()) << "another window took a press while both alerts showed";

        const auto alerts = shownAlerts();
        QTest::keyClick(alerts.back(), Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return alerts.back().isNull() || !alerts.back()->isVisible(); }))
            << "the alert in front took no keyboard answer";
        ASSERT_TRUE(alerts.front() && alerts.front()->isVisible());
        EXPECT_FALSE(other.press()) << "the program took input while one alert still held it";
        QTest::mouseClick(alerts.front()->buttons().front(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return alerts.front().isNull() || !alerts.front()->isVisible(); }))
            << "the alert behind took no press once the one in front was answered";
        EXPECT_EQ(answered, samePeer ? 0 : 1);
        EXPECT_TRUE(other.press());
    }
}

TEST_F(ControlWindowLoopbackTest, TheBallsIdleCheckStopsOnTheFirstTickMoreThanASecondAfterTheLastActivity) {
    auto page = std::make_shared<ControlDeviceViewController>();
    ASSERT_NE(page->view(), nullptr);
    page->noteActivity();
    page->startTimer();
    EXPECT_TRUE(page->hasIdleTimer());
    EXPECT_TRUE(page->isInChangeWindowSize);
    testLoop().advance(0.5);
    testLoop().advance(0.5);
    // Exactly one second is not yet more than one.
    EXPECT_TRUE(page->hasIdleTimer());
    testLoop().advance(0.5);
    EXPECT_FALSE(page->hasIdleTimer());
    EXPECT_FALSE(page->isInChangeWindowSize);
}

} // namespace
