// The remote picture as the user sees it: a control window opened the way the program opens it, on a private X
// server of 1440 × 900 with a window manager framing it, grabbed off the screen at its default size and after
// resizes. The picture must sit centred in the area under the title bar with its aspect kept, black beside it and
// nothing else. With VELKOR_SCREENSHOT_DIR set, the grabs are saved.

#include "tests/integration/ControlWindow/ControlWindowUnderWm.h"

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
