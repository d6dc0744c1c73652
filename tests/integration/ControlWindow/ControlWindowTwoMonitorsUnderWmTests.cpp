// Control windows on two monitors of different heights, the primary on the right and the taller one on its left,
// as one wide X screen cut into two monitors: a new session window lies wholly on one of them, whatever frame the
// device's last window left behind.

#include "Common/Tools/WindowInitLocation.h"
#include "Module/FloatingBall/View/FloatingBallView.h"
#include "tests/integration/ControlWindow/ControlWindowUnderWm.h"

#include <memory>
#include <optional>

// X11 last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

constexpr int kLeftWidth = 1920;
constexpr int kLeftHeight = 1080;
constexpr int kPrimaryWidth = 1440;
constexpr int kPrimaryHeight = 900;

bool addMonitor(Display* x11, const char* name, QRect area, bool primary, RROutput output) {
    XRRMonitorInfo* monitor = XRRAllocateMonitor(x11, output ? 1 : 0);
    if (!monitor)
        return false;
    monitor->name = XInternAtom(x11, name, False);
    monitor->primary = primary ? True : False;
    monitor->automatic = False;
    monitor->x = area.x();
    monitor->y = area.y();
    monitor->width = area.width();
    monitor->height = area.height();
    // 96 dots an inch.
    monitor->mwidth = area.width() * 254 / 960;
    monitor->mheight = area.height() * 254 / 960;
    if (output)
        monitor->outputs[0] = output;
    XRRSetMonitor(x11, DefaultRootWindow(x11), monitor);
    XRRFreeMonitors(monitor);
    return true;
}

// The left monitor takes the screen's one output, so the automatic monitor covering the whole screen goes. The
// connection stays open for the process's life: the server forgets the monitors when its last client leaves.
bool splitIntoTwoMonitors(const std::string& display) {
    static Display* x11 = nullptr;
    x11 = XOpenDisplay(display.c_str());
    if (!x11)
        return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    bool done = XRRQueryExtension(x11, &eventBase, &errorBase) && XRRQueryVersion(x11, &major, &minor) &&
                (major > 1 || (major == 1 && minor >= 5));
    RROutput output = 0;
    if (done) {
        XRRScreenResources* resources = XRRGetScreenResources(x11, DefaultRootWindow(x11));
        if (resources && resources->noutput > 0)
            output = resources->outputs[0];
        if (resources)
            XRRFreeScreenResources(resources);
        done = addMonitor(x11, "LEFT", QRect(0, 0, kLeftWidth, kLeftHeight), false, output) &&
               addMonitor(x11, "PRIMARY", QRect(kLeftWidth, 0, kPrimaryWidth, kPrimaryHeight), true, 0);
    }
    XSync(x11, False);
    return done;
}

[[maybe_unused]] const bool kTwoMonitors = [] {
    FramedDesktop::screenWidth = kLeftWidth + kPrimaryWidth;
    FramedDesktop::screenHeight = kLeftHeight;
    FramedDesktop::prepareScreen = &splitIntoTwoMonitors;
    return true;
}();

class ControlWindowTwoMonitorsUnderWmTest : public ControlWindowUnderWmTest {
protected:
    void SetUp() override {
        ControlWindowUnderWmTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(kLeftWidth, 0, kPrimaryWidth, kPrimaryHeight));
        x11 = XOpenDisplay(FramedDesktop::xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);
    }
    void TearDown() override {
        if (x11)
            XCloseDisplay(x11);
        ControlWindowUnderWmTest::TearDown();
    }

    // The window's rectangle as the X server has it.
    [[nodiscard]] QRect placeOnScreen(QWidget* window) const {
        ::Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(x11, ::Window(window->winId()), DefaultRootWindow(x11), 0, 0, &x, &y, &child);
        return {QPoint(x, y), window->size()};
    }

    Display* x11 = nullptr;
};

TEST_F(ControlWindowTwoMonitorsUnderWmTest, ANewSessionWindowLiesWhollyOnAScreen) {
    struct Case {
        const char* name;
        // The device's last window, as saved: window and screen frames with the origin at the primary's bottom
        // left, y up. Nothing saved without a screen.
        ScreenRect windowRect;
        ScreenRect screenRect;
    };
    // The left monitor in those terms: it reaches 180 below the primary's bottom edge.
    const ScreenRect left{0, kPrimaryHeight - kLeftHeight, kLeftWidth, kLeftHeight};
    const Case cases[] = {
        {"nothing saved", {}, {}},
        {"saved above the left monitor", {120, 760, 1500, 840}, left},
        {"saved off its left edge", {-700, 0, 1280, 760}, left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRecordDefaults records;
        WindowInitLocation location(records);
        if (c.screenRect.width > 0) {
            DeviceLastWindowInfo info;
            info.windowRect = c.windowRect;
            info.screenRect = c.screenRect;
            location.save(info, kDevice);
        } else {
            records.setData(location.recordKey(kDevice), "");
        }
        auto* session = openThroughTheProgram();
        ASSERT_NE(session, nullptr);
        QWidget* window = session->window();
        settle(500);
        const QRect placed = placeOnScreen(window);
        bool onOne = false;
        for (const QScreen* screen : QGuiApplication::screens())
            onOne = onOne || screen->geometry().contains(placed);
        EXPECT_TRUE(onOne) << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        if (const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR"); folder && *folder) {
            QDir().mkpath(folder);
            for (QScreen* screen : QGuiApplication::screens())
                screen->grabWindow(0).save(QDir(folder).filePath(
                    QStringLiteral("two-monitors-%1-%2.png").arg(int(&c - cases)).arg(screen->name())));
        }
        window->close();
        ASSERT_TRUE(waitFor([&] { return delegate->controlWindowController.empty(); }));
    }
}

// A first window for the device opens on the screen the user works on: that of the window opening it, else the
// primary one.
TEST_F(ControlWindowTwoMonitorsUnderWmTest, AFirstWindowOpensOnTheScreenOfTheWindowOpeningIt) {
    const QRect left(0, 0, kLeftWidth, kLeftHeight);
    const QRect primary(kLeftWidth, 0, kPrimaryWidth, kPrimaryHeight);
    struct Case {
        const char* name;
        // Where the opening window stands; none for a session opened with no window active.
        std::optional<QRect> opener;
        QRect expectedScreen;
    };
    const Case cases[] = {
        {"no window active", std::nullopt, primary},
        {"opened from the primary", QRect(primary.topLeft() + QPoint(200, 150), QSize(700, 500)), primary},
        {"opened from the left monitor", QRect(left.topLeft() + QPoint(300, 200), QSize(700, 500)), left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRecordDefaults records;
        records.setData(WindowInitLocation(records).recordKey(kDevice), "");
        std::unique_ptr<QWidget> opener;
        if (c.opener) {
            opener = std::make_unique<QWidget>();
            opener->setGeometry(*c.opener);
            opener->show();
            opener->activateWindow();
            ASSERT_TRUE(waitFor([&] { return opener->isActiveWindow() && opener->screen(); }, 10));
        }
        auto* session = openThroughTheProgram();
        ASSERT_NE(session, nullptr);
        QWidget* window = session->window();
        settle(500);
        const QRect placed = placeOnScreen(window);
        EXPECT_TRUE(c.expectedScreen.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        window->close();
        ASSERT_TRUE(waitFor([&] { return delegate->controlWindowController.empty(); }));
    }
}

// A session window in full screen that the user moves to the other monitor fills that one: its picture is fitted
// to it, and its floating ball stays on the page, also when the ball stood at the right edge of the larger monitor.
TEST_F(ControlWindowTwoMonitorsUnderWmTest, AFullScreenWindowMovedToTheOtherMonitorFitsItsPictureAndBallThere) {
    const QRect left(0, 0, kLeftWidth, kLeftHeight);
    const QRect primary(kLeftWidth, 0, kPrimaryWidth, kPrimaryHeight);
    auto* session = openThroughTheProgram();
    ASSERT_NE(session, nullptr);
    QWidget* window = session->window();
    ASSERT_TRUE(waitFor([&] { return primary.contains(placeOnScreen(window)); }, 10));
    session->toggleFullScreen();
    ASSERT_TRUE(waitFor([&] { return session->isFullScreen && placeOnScreen(window) == primary; }, 10));
    FloatingBallView* ball = session->page()->floatingBall();
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(waitFor([&] { return ball->isVisible(); }, 10));
    QWidget* picture = session->remoteFrameViewController().view();
    const auto fills = [&](const QRect& monitor) {
        const QRect page = session->page()->view()->rect();
        // In full screen the picture's view takes the whole screen and draws the picture fitted inside it.
        return placeOnScreen(window) == monitor && page.size() == monitor.size() && picture->geometry() == page &&
               page.contains(ball->geometry());
    };
    const auto describe = [&] {
        const QRect p = picture->geometry(), b = ball->geometry(), page = session->page()->view()->rect();
        return QStringLiteral("picture %1,%2 %3x%4, ball at %5,%6, page %7x%8")
            .arg(p.x())
            .arg(p.y())
            .arg(p.width())
            .arg(p.height())
            .arg(b.x())
            .arg(b.y())
            .arg(page.width())
            .arg(page.height())
            .toStdString();
    };
    for (const QRect& monitor : {left, primary}) {
        // The ball to the larger monitor's right edge, beyond where the smaller one ends.
        if (monitor == primary)
            session->page()->moveFloatingBall(kLeftWidth, 0);
        XMoveWindow(x11, ::Window(window->winId()), monitor.x() + 100, monitor.y() + 100);
        XSync(x11, False);
        EXPECT_TRUE(waitFor([&] { return fills(monitor); }, 10))
            << (monitor == left ? "left: " : "primary: ") << describe();
    }
}

} // namespace
