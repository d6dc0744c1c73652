// A control window under a tiling window manager, which sizes every window itself and keeps that size whatever
// the program asks for: the page is laid out at the size the window has, as after a user's resize. A full screen
// the manager enters by itself is the program's own full screen.

#include "tests/integration/ControlWindow/ControlWindowUnderWm.h"

#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"
#include "Module/FloatingBall/View/FloatingBallView.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>
// X11 last: its macros clash with Qt's names.
#include <X11/Xlib.h>

namespace {

// No bar: the one window takes the whole screen.
QString tilingConfig() {
    static QTemporaryFile file(QDir::tempPath() + QStringLiteral("/velkor-i3-XXXXXX.conf"));
    if (file.open()) {
        file.write("# i3 config file (v4)\nfont pango:monospace 8\n");
        file.flush();
    }
    return file.fileName();
}

[[maybe_unused]] const bool kTilingManager = [] {
    FramedDesktop::managerCommand = {"i3", "-c", tilingConfig().toStdString()};
    return true;
}();

class ControlWindowTiledUnderWmTest : public ControlWindowUnderWmTest {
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

    // The window's size as the X server has it, whatever the toolkit believes.
    [[nodiscard]] QSize sizeOnScreen(QWidget* window) const {
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(x11, ::Window(window->winId()), &root, &x, &y, &width, &height, &border, &depth);
        return {int(width), int(height)};
    }

    // A command to the running manager, as its own key bindings would give it.
    [[nodiscard]] static bool managerCommand(const QString& command) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(FramedDesktop::xvfb->name()));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("i3-msg"), {command});
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    Display* x11 = nullptr;
};

TEST_F(ControlWindowTiledUnderWmTest, ThePageIsLaidOutAtTheSizeTheManagerGaveTheWindow) {
    auto* session = openThroughTheProgram();
    ASSERT_NE(session, nullptr);
    QWidget* window = session->window();
    const QSize tile = window->screen()->geometry().size();
    // The first picture asked for a window fitting it; the manager keeps its tile.
    ASSERT_TRUE(waitFor([&] { return sizeOnScreen(window) == tile; }, 10))
        << sizeOnScreen(window).width() << "x" << sizeOnScreen(window).height();
    const QImage area = grabPictureArea(session, "tiled.png");
    EXPECT_EQ(sizeOnScreen(window), tile);
    EXPECT_EQ(window->size(), tile);
    EXPECT_EQ(session->page()->view()->size(), tile);
    EXPECT_EQ(session->remoteFrameRect.width, tile.width());
    EXPECT_EQ(session->remoteFrameRect.height, tile.height() - kTitleBar);
    expectCentredPicture(area);
}

// The manager's own full-screen key: the strip goes, the ball shows, and leaving brings the strip back.
TEST_F(ControlWindowTiledUnderWmTest, AFullScreenTheManagerEntersIsTheProgramsFullScreen) {
    auto* session = openThroughTheProgram();
    ASSERT_NE(session, nullptr);
    auto page = session->page();
    QWidget* window = session->window();
    QWidget* strip = page->controlTitleBarController().view();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow() && strip->isVisible(); }, 10));
    ASSERT_FALSE(session->isFullScreen);

    ASSERT_TRUE(managerCommand(QStringLiteral("fullscreen enable")));
    ASSERT_TRUE(waitFor([&] { return window->windowState().testFlag(Qt::WindowFullScreen); }, 10));
    EXPECT_TRUE(waitFor([&] { return session->isFullScreen && strip->isHidden(); }, 10))
        << "full screen " << session->isFullScreen << ", strip shown " << strip->isVisible();
    EXPECT_TRUE(waitFor([&] { return page->floatingBall() && page->floatingBall()->isVisible(); }, 10))
        << "no ball in the manager's full screen";

    ASSERT_TRUE(managerCommand(QStringLiteral("fullscreen disable")));
    EXPECT_TRUE(waitFor([&] { return !session->isFullScreen && strip->isVisible(); }, 10))
        << "full screen " << session->isFullScreen << ", strip shown " << strip->isVisible();
}

} // namespace
