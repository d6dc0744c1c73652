// The control window's frame as the user meets it under a window manager: one title bar (the window's own strip),
// the first window on the screen, a click on the strip that moves nothing, and the Super chords a control window
// keeps from the device doing what the program's menu does.

#include "AppDelegate/AppDelegate.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "tests/integration/ControlWindow/ControlWindowUnderWm.h"

#include <QWindow>
// X11 last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// How far a drag on the border goes before the window manager takes it.
constexpr int kResizeStart = 4;

class ControlWindowFrameUnderWmTest : public ControlWindowUnderWmTest {
protected:
    void SetUp() override {
        ControlWindowUnderWmTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        x11 = XOpenDisplay(FramedDesktop::xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);
    }
    void TearDown() override {
        if (x11)
            XCloseDisplay(x11);
        ControlWindowUnderWmTest::TearDown();
    }

    void pointerTo(QPoint global) {
        XTestFakeMotionEvent(x11, -1, global.x(), global.y(), CurrentTime);
        XFlush(x11);
        settle(150);
    }
    // A press released at once, as a touchpad tap gives it.
    void tapAt(QPoint global) {
        pointerTo(global);
        XTestFakeButtonEvent(x11, 1, True, CurrentTime);
        XTestFakeButtonEvent(x11, 1, False, CurrentTime);
        XFlush(x11);
        settle(300);
    }
    void dragBy(QPoint from, QPoint by) {
        pointerTo(from);
        XTestFakeButtonEvent(x11, 1, True, CurrentTime);
        XFlush(x11);
        settle(100);
        // A hand's first small move, then the rest in strides.
        const QPoint nudge((by.x() > 0) - (by.x() < 0), (by.y() > 0) - (by.y() < 0));
        XTestFakeMotionEvent(x11, -1, from.x() + nudge.x() * 3, from.y() + nudge.y() * 3, CurrentTime);
        XFlush(x11);
        settle(60);
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = from + by * step / 8;
            XTestFakeMotionEvent(x11, -1, at.x(), at.y(), CurrentTime);
            XFlush(x11);
            settle(60);
        }
        XTestFakeButtonEvent(x11, 1, False, CurrentTime);
        XFlush(x11);
        settle(300);
    }
    // Keys pressed in order and released in reverse, as a hand holds a chord.
    void chord(std::initializer_list<KeySym> symbols) {
        for (KeySym symbol : symbols)
            XTestFakeKeyEvent(x11, XKeysymToKeycode(x11, symbol), True, CurrentTime);
        for (auto it = std::rbegin(symbols); it != std::rend(symbols); ++it)
            XTestFakeKeyEvent(x11, XKeysymToKeycode(x11, *it), False, CurrentTime);
        XFlush(x11);
        settle(300);
    }
    // The window's size as the X server has it, whatever the toolkit believes.
    [[nodiscard]] QSize sizeOnScreen(QWidget* window) const {
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(x11, ::Window(window->winId()), &root, &x, &y, &width, &height, &border, &depth);
        return {int(width), int(height)};
    }
    void superChord(KeySym symbol) {
        const KeyCode super = XKeysymToKeycode(x11, XK_Super_L);
        const KeyCode key = XKeysymToKeycode(x11, symbol);
        XTestFakeKeyEvent(x11, super, True, CurrentTime);
        XTestFakeKeyEvent(x11, key, True, CurrentTime);
        XTestFakeKeyEvent(x11, key, False, CurrentTime);
        XTestFakeKeyEvent(x11, super, False, CurrentTime);
        XFlush(x11);
        settle(300);
    }
    [[nodiscard]] size_t pressesAtDevice() const {
        size_t count = 0;
        for (const auto& received : device->received())
            if (received.channel == QuarnChannelControl && (received.text.find("\"mouse_press") != std::string::npos ||
                                                            received.text.find("\"mouse_click") != std::string::npos))
                ++count;
        return count;
    }
    [[nodiscard]] size_t keysAtDevice() const {
        size_t count = 0;
        for (const auto& received : device->received())
            if (received.channel == QuarnChannelControl && received.text.find("\"kbd_") != std::string::npos)
                ++count;
        return count;
    }
    // Where the window's top-left corner is on the screen, as the X server has it.
    [[nodiscard]] QPoint placeOnScreen(QWidget* window) const {
        ::Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(x11, ::Window(window->winId()), DefaultRootWindow(x11), 0, 0, &x, &y, &child);
        return {x, y};
    }
    void makeKey(QWidget* window) {
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    }

    Display* x11 = nullptr;
};

TEST_F(ControlWindowFrameUnderWmTest, TheWindowHasOnlyItsOwnTitleBarAndTheFirstOneLiesOnTheScreen) {
    auto* session = openThroughTheProgram();
    ASSERT_NE(session, nullptr);
    QWidget* window = session->window();
    settle(500);
    // The manager draws no frame of its own: no title bar above the strip, no border.
    const QMargins frame = window->windowHandle()->frameMargins();
    EXPECT_TRUE(frame.isNull()) << frame.left() << "," << frame.top() << "," << frame.right() << "," << frame.bottom();
    EXPECT_EQ(window->frameGeometry(), window->geometry());
    // The strip's own buttons stand for the window's.
    auto* buttons = session->page()->controlTitleBarController().standardButtonsView();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->isVisible());
    // All of the window, its strip first, is on the screen.
    const QRect screen = window->screen()->geometry();
    const QRect onScreen(placeOnScreen(window), window->size());
    EXPECT_TRUE(screen.contains(onScreen))
        << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x" << onScreen.height();
    if (const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR"); folder && *folder) {
        QDir().mkpath(folder);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath("control-window-frame.png"));
    }
}

TEST_F(ControlWindowFrameUnderWmTest, ATapOnTheStripMovesNothingAndADragMovesTheWindow) {
    auto* session = openThroughTheProgram();
    ASSERT_NE(session, nullptr);
    QWidget* window = session->window();
    window->resize(1000, 700);
    window->move(100, 80);
    ASSERT_TRUE(waitFor([&] { return placeOnScreen(window) == QPoint(100, 80); }, 10));
    makeKey(window);
    // An empty part of the strip, between the clock and the docked ball.
    const QPoint strip = window->mapToGlobal(QPoint(window->width() / 2 + 80, 20));
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE("tap " + std::to_string(attempt + 1));
        tapAt(strip);
        // No button is held: the pointer going away must leave the window where it is.
        pointerTo(strip + QPoint(150, 120));
        pointerTo(strip + QPoint(-90, 200));
        EXPECT_EQ(placeOnScreen(window), QPoint(100, 80));
        pointerTo(strip);
    }

    // The window follows the drag from where it passed the drag distance.
    dragBy(strip, QPoint(120, 90));
    const QPoint dropped = placeOnScreen(window);
    const QPoint moved = dropped - QPoint(100, 80);
    EXPECT_LE((QPoint(120, 90) - moved).manhattanLength(), QApplication::startDragDistance() * 3)
        << moved.x() << "," << moved.y();
    EXPECT_GT(moved.x(), 90);
    // The release ended the move.
    pointerTo(strip + QPoint(300, 300));
    EXPECT_EQ(placeOnScreen(window), dropped);
}

// A drag on the window's outer pixels resizes it as a framed window's border does; the picture follows and the
// press never reaches the device.
TEST_F(ControlWindowFrameUnderWmTest, ADragOnTheRightEdgeOrTheCornerResizesTheWindowButNotBelowItsMinimum) {
    auto* session = openThroughTheProgram();
    ASSERT_NE(session, nullptr);
    QWidget* window = session->window();
    window->resize(1000, 700);
    window->move(100, 80);
    ASSERT_TRUE(
        waitFor([&] { return placeOnScreen(window) == QPoint(100, 80) && window->size() == QSize(1000, 700); }, 10));
    makeKey(window);
    ASSERT_TRUE(
        waitFor(sendingFramesUntil(*device, [&] { return session->controlEventManager().connectionHandle() != 0; })));
    const size_t pressesBefore = pressesAtDevice();

    struct Case {
        const char* name;
        // Where the drag starts, from the window's bottom-right corner.
        QPoint fromCorner;
        QPoint by;
        QSize expected;
    };
    const Case cases[] = {
        {"right edge", {-2, -350}, {160, 0}, {1160, 700}},
        {"bottom-right corner", {-2, -2}, {-120, 60}, {1040, 760}},
        {"corner past the minimum", {-2, -2}, {-900, -700}, {698, 476}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize before = window->size();
        const QPoint from = placeOnScreen(window) + QPoint(before.width(), before.height()) + c.fromCorner;
        dragBy(from, c.by);
        // The resize starts once the press has moved a few pixels; those few are not the manager's to count.
        const auto near = [&] {
            return std::abs(window->width() - c.expected.width()) <= kResizeStart &&
                   std::abs(window->height() - c.expected.height()) <= kResizeStart;
        };
        EXPECT_TRUE(waitFor(near, 10)) << window->width() << "x" << window->height();
        EXPECT_EQ(placeOnScreen(window), QPoint(100, 80));
        // The picture is laid out again for the new size.
        EXPECT_TRUE(waitFor([&] {
            return session->remoteFrameRect.width == window->width() &&
                   session->remoteFrameRect.height == window->height() - kTitleBar;
        })) << session->remoteFrameRect.width
            << "x" << session->remoteFrameRect.height;
    }
    settle(300);
    EXPECT_EQ(pressesAtDevice(), pressesBefore);
}

// Original size grows the window around its centre; near the screen's top-left corner that would carry the strip,
// with the window's buttons, off the screen.
TEST_F(ControlWindowFrameUnderWmTest, OriginalSizeNearTheTopLeftKeepsTheStripOnTheScreen) {
    auto* session = openThroughTheProgram();
    ASSERT_NE(session, nullptr);
    QWidget* window = session->window();
    window->resize(760, 500);
    window->move(10, 10);
    ASSERT_TRUE(waitFor([&] { return placeOnScreen(window) == QPoint(10, 10); }, 10));
    FloatingBallMenuOutput output;
    output.baseData = std::make_shared<FloatingBallMenuItemData>();
    output.baseData->action = FloatingBallMenuAction::zoomByTrueRatio;
    session->page()->handleFloatingBallMenu(output);
    // The window grows to hold the whole picture.
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return window->width() >= kPictureWidth; }), 20))
        << window->width() << "x" << window->height();
    settle(500);
    const QRect screen = window->screen()->availableGeometry();
    const QRect strip(placeOnScreen(window), QSize(window->width(), kTitleBar));
    // The picture starts right under the strip, as at any other size.
    device->publishFrame();
    settle(400);
    const QImage below = QGuiApplication::primaryScreen()
                             ->grabWindow(window->winId(), 0, kPictureTop, window->width(), 4)
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(isBlack(below.pixel(window->width() / 2, 0)));
    EXPECT_TRUE(screen.contains(strip)) << strip.x() << "," << strip.y() << " " << strip.width() << "x"
                                        << strip.height();
    if (const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR"); folder && *folder) {
        QDir().mkpath(folder);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath("original-size-top-left.png"));
    }
    // The device's windows open scaled to fit again.
    output.baseData->action = FloatingBallMenuAction::zoomByScale;
    session->page()->handleFloatingBallMenu(output);
}

// Go to Desktop on the device's page brings its minimised control window back, key and in front.
TEST_F(ControlWindowFrameUnderWmTest, GoToDesktopBringsBackAMinimisedControlWindow) {
    auto* session = openThroughTheProgram();
    ASSERT_NE(session, nullptr);
    QWidget* window = session->window();
    makeKey(window);
    window->showMinimized();
    ASSERT_TRUE(waitFor([&] { return window->isMinimized() && !window->isActiveWindow(); }, 10));

    ASSERT_TRUE(HomeDeviceViewModel::programWindows().focusControlWindow);
    EXPECT_TRUE(HomeDeviceViewModel::programWindows().focusControlWindow(kDevice));
    EXPECT_TRUE(waitFor([&] { return !window->isMinimized() && window->isVisible() && window->isActiveWindow(); }, 10));
}

TEST_F(ControlWindowFrameUnderWmTest, SuperMMinimisesAndSuperWClosesWithoutAKeyReachingTheDevice) {
    delegate->setupMainMenu();
    auto* session = openThroughTheProgram();
    ASSERT_NE(session, nullptr);
    QWidget* window = session->window();
    makeKey(window);
    ASSERT_TRUE(
        waitFor(sendingFramesUntil(*device, [&] { return session->controlEventManager().connectionHandle() != 0; })));
    const size_t keysBefore = keysAtDevice();

    superChord(XK_m);
    EXPECT_TRUE(waitFor([&] { return window->isMinimized(); }, 10));
    window->showNormal();
    makeKey(window);
    ASSERT_FALSE(window->isMinimized());

    superChord(XK_w);
    EXPECT_TRUE(waitFor([&] { return delegate->controlWindowController.empty(); }, 10));
    settle(300);
    EXPECT_EQ(keysAtDevice(), keysBefore);
}

// A press and release on the border with no move between them is a click: it reaches the device, and nothing is
// left following the pointer afterwards.
TEST_F(ControlWindowFrameUnderWmTest, ATapOnTheEdgeIsAClickAndLeavesNoResizeRunning) {
    auto* session = openThroughTheProgram();
    ASSERT_NE(session, nullptr);
    QWidget* window = session->window();
    window->resize(1000, 700);
    window->move(100, 80);
    ASSERT_TRUE(waitFor(
        [&] { return placeOnScreen(window) == QPoint(100, 80) && sizeOnScreen(window) == QSize(1000, 700); }, 10));
    makeKey(window);
    ASSERT_TRUE(
        waitFor(sendingFramesUntil(*device, [&] { return session->controlEventManager().connectionHandle() != 0; })));
    const size_t pressesBefore = pressesAtDevice();

    struct Case {
        const char* name;
        QPoint fromTopLeft;
    };
    const Case cases[] = {
        {"right edge", {998, 350}},
        {"bottom edge", {500, 698}},
        {"bottom-right corner", {999, 699}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint edge = placeOnScreen(window) + c.fromTopLeft;
        tapAt(edge);
        // No button is held: the pointer going away must leave the window as it is.
        pointerTo(edge + QPoint(-150, -120));
        pointerTo(edge + QPoint(-300, -60));
        EXPECT_EQ(sizeOnScreen(window), QSize(1000, 700));
        EXPECT_EQ(placeOnScreen(window), QPoint(100, 80));
    }
    EXPECT_TRUE(waitFor([&] { return pressesAtDevice() >= pressesBefore + std::size(cases); }, 10))
        << pressesAtDevice() - pressesBefore;
}

// In full screen the window has no border: a drag at the screen's edge resizes nothing, and a press on the
// outermost pixels goes to the device like any other.
TEST_F(ControlWindowFrameUnderWmTest, InFullScreenTheEdgesResizeNothingAndReachTheDevice) {
    auto* session = openThroughTheProgram();
    ASSERT_NE(session, nullptr);
    QWidget* window = session->window();
    makeKey(window);
    ASSERT_TRUE(
        waitFor(sendingFramesUntil(*device, [&] { return session->controlEventManager().connectionHandle() != 0; })));
    const QSize windowed = sizeOnScreen(window);

    chord({XK_Super_L, XK_Control_L, XK_f});
    const QRect screen = window->screen()->geometry();
    ASSERT_TRUE(waitFor(
        [&] { return placeOnScreen(window) == screen.topLeft() && sizeOnScreen(window) == screen.size(); }, 10));
    ASSERT_TRUE(session->isFullScreen);
    const size_t pressesBefore = pressesAtDevice();

    dragBy(QPoint(screen.right(), screen.center().y()), QPoint(-300, 0));
    dragBy(screen.bottomRight(), QPoint(-200, -150));
    tapAt(QPoint(screen.left(), screen.center().y()));
    tapAt(QPoint(screen.center().x(), screen.top()));
    settle(300);
    EXPECT_EQ(sizeOnScreen(window), screen.size());
    EXPECT_EQ(placeOnScreen(window), screen.topLeft());
    EXPECT_TRUE(waitFor([&] { return pressesAtDevice() >= pressesBefore + 4; }, 10))
        << pressesAtDevice() - pressesBefore;

    chord({XK_Super_L, XK_Control_L, XK_f});
    EXPECT_TRUE(waitFor([&] { return !session->isFullScreen && sizeOnScreen(window) == windowed; }, 10));
}

// The manager puts the window into full screen by itself (as a pager or its own key does), giving it the screen's
// frame before it tells the window of the full screen: the frame stored for the device's next window is the
// windowed one, not the screen.
TEST_F(ControlWindowFrameUnderWmTest, AFullScreenTheManagerEntersStoresTheWindowedFrame) {
    auto* session = openThroughTheProgram();
    ASSERT_NE(session, nullptr);
    QWidget* window = session->window();
    makeKey(window);
    QSize windowed;
    int stable = 0;
    ASSERT_TRUE(waitFor([&] {
        const QSize now = sizeOnScreen(window);
        stable = now == windowed ? stable + 1 : 0;
        windowed = now;
        settle(50);
        return stable >= 5;
    }));
    const QRect screen = window->screen()->geometry();
    ASSERT_NE(windowed, screen.size());

    // The screen's frame first, the full-screen state after it.
    XMoveResizeWindow(x11, ::Window(window->winId()), screen.x(), screen.y(), unsigned(screen.width()),
                      unsigned(screen.height()));
    XFlush(x11);
    ASSERT_TRUE(waitFor([&] { return window->size() == screen.size(); }, 10));
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = ::Window(window->winId());
    request.xclient.message_type = XInternAtom(x11, "_NET_WM_STATE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 1;
    request.xclient.data.l[1] = long(XInternAtom(x11, "_NET_WM_STATE_FULLSCREEN", False));
    request.xclient.data.l[3] = 2;
    XSendEvent(x11, DefaultRootWindow(x11), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(x11);
    ASSERT_TRUE(waitFor([&] { return session->isFullScreen && sizeOnScreen(window) == screen.size(); }, 10));

    WindowRecordDefaults records;
    const auto stored = WindowInitLocation(records).load(std::string(kDevice));
    ASSERT_TRUE(stored);
    EXPECT_EQ(QSize(int(stored->windowRect.width), int(stored->windowRect.height)), windowed);
}

} // namespace
