// The kit's fade on the dispatch clock: a view's alpha (and any faded value) reaches its target exactly when the
// duration has passed and not before, turns round from where it stands, and an immediate change ends it.
#include "Ruvane/Fade.h"
#include "Ruvane/View.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct FadeCase {
    const char* use;
    double duration;
    Ruvane::Timing timing;
};

// The durations the program's fades use.
const FadeCase kCases[] = {
    {"pressed colours of the Google button", 0.1, Ruvane::Timing::easeInEaseOut},
    {"hover of the sign-in links", 0.15, Ruvane::Timing::easeInEaseOut},
    {"history lists", 0.2, Ruvane::Timing::standard},
    {"screen tabs", 0.25, Ruvane::Timing::easeInEaseOut},
    {"error line and history scroller", 0.3, Ruvane::Timing::standard},
};

constexpr double kJustBefore = 0.005;

TEST(Fade, AViewsAlphaReachesItsTargetAtTheDurationAndNotBefore) {
    for (const auto& c : kCases) {
        Ruvane::View view;
        view.setAlphaValue(0);
        view.animateAlphaValue(1, c.duration, c.timing);
        EXPECT_EQ(view.alphaValue(), 0) << c.use;
        testLoop().advance(c.duration / 2);
        EXPECT_GT(view.alphaValue(), 0) << c.use;
        EXPECT_LT(view.alphaValue(), 1) << c.use;
        testLoop().advance(c.duration / 2 - kJustBefore);
        EXPECT_LT(view.alphaValue(), 1) << c.use << ": full before " << c.duration << " s";
        testLoop().advance(kJustBefore + 1e-9);
        EXPECT_EQ(view.alphaValue(), 1) << c.use << ": not full at " << c.duration << " s";
    }
}

TEST(Fade, ANewTargetTurnsRoundFromWhereItStandsAndAnImmediateValueEndsIt) {
    double shown = -1;
    Ruvane::Fade fade([&](double value) { shown = value; }, 0.5);
    fade.animateTo(1.0, 0.3);
    testLoop().advance(0.15);
    const double midway = fade.value();
    ASSERT_GT(midway, 0.5);
    ASSERT_LT(midway, 1.0);
    fade.animateTo(0.5, 0.3);
    EXPECT_EQ(fade.value(), midway);
    testLoop().advance(0.3);
    EXPECT_EQ(fade.value(), 0.5);
    EXPECT_EQ(shown, 0.5);

    fade.animateTo(1.0, 0.3);
    testLoop().advance(0.1);
    fade.setValue(0);
    testLoop().advance(0.3);
    EXPECT_EQ(fade.value(), 0);
    EXPECT_EQ(shown, 0);

    Ruvane::View view;
    view.setAlphaValue(0);
    view.animateAlphaValue(1, 0.2);
    testLoop().advance(0.1);
    view.setAlphaValue(0);
    testLoop().advance(0.2);
    EXPECT_EQ(view.alphaValue(), 0) << "a hide at once is not undone by the fade that ran before it";
}

} // namespace
