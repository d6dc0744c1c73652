// A control window under a tiling window manager, which sizes every window itself and keeps that size whatever
// the program asks for: the page is laid out at the size the window has, as after a user's resize.

#include "tests/integration/ControlWindow/ControlWindowUnderWm.h"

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

} // namespace
