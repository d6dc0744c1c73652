// The updater's thin scroller, drawn offscreen: its colours, its knob's inset across the bar and the orientation
// its frame gives it.

#include "Extension/QtHexColor.h"
#include "Resources/ColorAssets.h"
#include "updater/View/CustomScroller.h"

#include <QImage>
#include <gtest/gtest.h>

using VelkorUpdater::CustomScroller;

namespace {

QRgb at(const QImage& image, bool horizontal, int along, int across) {
    return horizontal ? image.pixel(along, across) : image.pixel(across, along);
}

} // namespace

TEST(CustomScroller, TheScrollerDrawsItsKnobInsetByThreeWithItsColoursInBothOrientations) {
    constexpr int kLength = 240;
    constexpr int kThickness = 14;
    const QRgb track = Colors::N500.color().rgb();
    const QRgb knob = hexColor(u"a8a8a8").rgb();
    ASSERT_NE(track, knob);
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "wider than high" : "higher than wide");
        CustomScroller scroller;
        // Created the other way round: the frame alone decides.
        scroller.setOrientation(horizontal ? Qt::Vertical : Qt::Horizontal);
        scroller.setRange(0, 100);
        scroller.setPageStep(40);
        scroller.setValue(50);
        scroller.resize(horizontal ? QSize(kLength, kThickness) : QSize(kThickness, kLength));
        EXPECT_EQ(scroller.isHorizontal(), horizontal);
        const QImage image = scroller.grab().toImage().convertToFormat(QImage::Format_RGB32);

        // The knob's run along the middle of the bar, found from the drawing.
        int first = -1;
        int last = -1;
        for (int along = 0; along < kLength; ++along)
            if (at(image, horizontal, along, kThickness / 2) == knob) {
                if (first < 0)
                    first = along;
                last = along;
            }
        ASSERT_GE(first, 0) << "no knob drawn";
        EXPECT_GT(last - first, 20);
        EXPECT_LT(last - first, kLength - 20) << "the knob covers its share of the track, not all of it";
        // Track colour before and after it.
        EXPECT_EQ(at(image, horizontal, first / 2 > 0 ? 0 : kLength - 1, kThickness / 2), track);
        EXPECT_EQ(at(image, horizontal, kLength - 1, 0), track);

        // Across the bar at the knob's middle: 3 of track on each long side, knob between.
        const int middle = (first + last) / 2;
        for (int across = 0; across < kThickness; ++across) {
            const bool inset = across < 3 || across >= kThickness - 3;
            EXPECT_EQ(at(image, horizontal, middle, across), inset ? track : knob) << "at " << across;
        }
    }
}
