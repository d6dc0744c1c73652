// The remote picture as the user sees it: a control window opened the way the program opens it, on a private X
// server of 1440 × 900 with a window manager framing it, grabbed off the screen at its default size and after
// resizes. The picture must sit centred in the area under the title bar with its aspect kept, black beside it and
// nothing else. With VELKOR_SCREENSHOT_DIR set, the grabs are saved.

#include "Module/ControlDevice/ViewController/RemoteFrameCustomScrollView.h"
#include "tests/integration/ControlWindow/ControlWindowUnderWm.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

using ControlWindowPictureUnderWmTest = ControlWindowUnderWmTest;

TEST_F(ControlWindowPictureUnderWmTest, ThePictureIsCentredWithItsAspectAtEverySize) {
    auto* window = openThroughTheProgram();
    ASSERT_NE(window, nullptr);
    {
        SCOPED_TRACE("default size");
        expectCentredPicture(grabPictureArea(window, "picture-default.png"));
    }
    for (const QSize size : {QSize(1440, 900), QSize(1200, 760)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window->window()->resize(size);
        expectCentredPicture(grabPictureArea(window, size.width() == 1440 ? "picture-1440.png" : "picture-1200.png"));
    }

    // The next window to the device opens with the frame this one leaves; the picture fits that frame as well.
    window->window()->close();
    ASSERT_TRUE(waitFor([&] { return delegate->controlWindowController.empty(); }));
    auto* again = openThroughTheProgram();
    ASSERT_NE(again, nullptr);
    SCOPED_TRACE("restored frame");
    expectCentredPicture(grabPictureArea(again, "picture-restored.png"));
}

// The zoom action's way there and back: once back at fit, the picture fills its area as before the original size.
TEST_F(ControlWindowPictureUnderWmTest, AfterOriginalSizeAndBackToFitThePictureFillsItsAreaAgain) {
    auto* window = openThroughTheProgram();
    ASSERT_NE(window, nullptr);
    // Smaller than the picture, so the original size scrolls.
    window->window()->resize(1200, 760);
    expectCentredPicture(grabPictureArea(window, "zoom-fit-before.png"));
    const auto choose = [&](FloatingBallMenuAction action) {
        FloatingBallMenuOutput output;
        output.baseData = std::make_shared<FloatingBallMenuItemData>();
        output.baseData->action = action;
        window->page()->handleFloatingBallMenu(output);
    };
    choose(FloatingBallMenuAction::zoomByTrueRatio);
    (void)grabPictureArea(window, "zoom-original.png");
    choose(FloatingBallMenuAction::zoomByScale);
    {
        SCOPED_TRACE("back to fit");
        expectCentredPicture(grabPictureArea(window, "zoom-fit-after.png"));
    }
    // At a size where the fitted picture and the 1:1 one differ.
    window->window()->resize(1000, 640);
    SCOPED_TRACE("back to fit, smaller");
    expectCentredPicture(grabPictureArea(window, "zoom-fit-smaller.png"));
}

} // namespace

namespace {

// The synthetic picture's blue grows from 0 in its top row to 255 in its bottom row.
int pictureRowOf(QRgb pixel) {
    return qBlue(pixel);
}

class OriginalSizeUnderWmTest : public ControlWindowUnderWmTest {
protected:
    static void chooseMode(ControlDeviceWindowController* window, FloatingBallMenuAction action) {
        FloatingBallMenuOutput output;
        output.baseData = std::make_shared<FloatingBallMenuItemData>();
        output.baseData->action = action;
        window->page()->handleFloatingBallMenu(output);
    }
    // What the scroll view's visible part shows, once the picture has been drawn again.
    QImage grabVisible(ControlDeviceWindowController* window, const QString& name) {
        device->publishFrame();
        settle(400);
        QWidget* viewport = window->page()->scrollView()->viewport();
        const QPoint at = viewport->mapTo(window->window(), QPoint(0, 0));
        const QImage visible =
            QGuiApplication::primaryScreen()
                ->grabWindow(window->window()->winId(), at.x(), at.y(), viewport->width(), viewport->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        if (const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR"); folder && *folder) {
            QDir().mkpath(folder);
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name));
        }
        return visible;
    }
    // Every pixel of the visible part away from the moving bar shows the picture: no black band anywhere.
    static int blackPixels(const QImage& visible) {
        int black = 0;
        for (int y = 0; y < visible.height(); y += 2)
            for (int x = 0; x < visible.width(); x += 2)
                black += isBlack(visible.pixel(x, y)) ? 1 : 0;
        return black;
    }
    // The picture row shown in a row of the visible part, read at its left edge (the bar moves elsewhere too).
    static int shownRow(const QImage& visible, int y) {
        for (int x = 0; x < visible.width(); x += 7)
            if (qRed(visible.pixel(x, y)) < 200)
                return pictureRowOf(visible.pixel(x, y));
        return -1;
    }
};

// A window that fits the picture shows all of it, with no scroll bar; a smaller one scrolls, and at either limit
// the picture's first or last row lies exactly at the visible part's edge.
TEST_F(OriginalSizeUnderWmTest, AtOriginalSizeThePictureIsWholeAndItsEdgesMeetTheScrollLimits) {
    auto* window = openThroughTheProgram();
    ASSERT_NE(window, nullptr);
    QWidget* shown = window->window();
    shown->resize(kPictureWidth, kPictureHeight + kTitleBar);
    ASSERT_TRUE(waitFor([&] { return shown->size() == QSize(kPictureWidth, kPictureHeight + kTitleBar); }, 10));
    chooseMode(window, FloatingBallMenuAction::zoomByTrueRatio);
    auto* scroll = window->page()->scrollView();
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] {
        return scroll->widget() && scroll->widget()->size() == QSize(kPictureWidth, kPictureHeight);
    })));
    {
        SCOPED_TRACE("fitted exactly");
        const QImage visible = grabVisible(window, "original-fitted.png");
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        EXPECT_EQ(visible.size(), QSize(kPictureWidth, kPictureHeight));
        EXPECT_EQ(blackPixels(visible), 0);
        EXPECT_LE(shownRow(visible, 0), 1);
        EXPECT_GE(shownRow(visible, visible.height() - 1), 254);
    }

    shown->resize(1000, 600);
    ASSERT_TRUE(waitFor(
        [&] { return scroll->horizontalScrollBar()->isVisible() && scroll->verticalScrollBar()->isVisible(); }));
    struct Limit {
        const char* name;
        bool top;
    };
    for (const Limit limit : {Limit{"scrolled to the bottom", false}, Limit{"scrolled to the top", true}}) {
        SCOPED_TRACE(limit.name);
        for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
            bar->setValue(limit.top ? bar->minimum() : bar->maximum());
        const QImage visible = grabVisible(window, limit.top ? "original-top.png" : "original-bottom.png");
        EXPECT_EQ(blackPixels(visible), 0);
        if (limit.top)
            EXPECT_LE(shownRow(visible, 0), 1);
        else
            EXPECT_GE(shownRow(visible, visible.height() - 1), 254);
    }
    // The device's windows open scaled to fit again.
    chooseMode(window, FloatingBallMenuAction::zoomByScale);
}

} // namespace
