#include "Ruvane/MacButtonActions.h"
#include "Ruvane/MacButtonCell.h"
#include "Ruvane/MacButtonTypes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Ruvane;
using E = MacButtonEvent;
using S = MacButtonState;

namespace {

struct Recorder {
    std::vector<std::string> calls;
    MacButtonActions actions;

    void add(const std::string& name, MacButtonEvent mask, std::function<bool()> alive = {}) {
        actions.add({mask, std::move(alive), [this, name] { calls.push_back(name); }});
    }
    void press(int clickCount = 1, double pressure = 1.0, bool enabled = true) {
        actions.sendActions(E::touchDown, MacButtonActions::MouseDown{clickCount, pressure}, enabled);
    }
    void release(bool enabled = true) { actions.touchUpInside(enabled); }
};

} // namespace

TEST(MacButtonVariants, SettersWriteTheFirstVariantTheStateNames) {
    struct Case {
        MacButtonState state;
        std::optional<MacButtonVariant> variant;
    } cases[] = {
        {S::normal, MacButtonVariant::normal},
        {S::normal | S::hover, MacButtonVariant::normal},
        {S::normal | S::selected | S::active, MacButtonVariant::normal},
        {S::selected | S::active, MacButtonVariant::selectedActive},
        {S::selected | S::hover, MacButtonVariant::selectedHover},
        {S::selected | S::active | S::hover, MacButtonVariant::selectedActive},
        {S::selected, MacButtonVariant::selected},
        {S::active | S::hover, MacButtonVariant::active},
        {S::hover, MacButtonVariant::hover},
        {S::hover | S::disable, MacButtonVariant::hover},
        {S::disable, MacButtonVariant::disable},
        {MacButtonState{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(variantForSetter(c.state), c.variant) << c.state.rawValue;
}

TEST(MacButtonVariants, TheShownVariantPrefersPressingAndKeepsSelectionApart) {
    struct Case {
        bool enabled;
        MacButtonState state;
        std::optional<MacButtonVariant> variant;
    } cases[] = {
        {true, S::normal, MacButtonVariant::normal},
        {true, S::normal | S::hover, MacButtonVariant::hover},
        {true, S::normal | S::hover | S::active, MacButtonVariant::active},
        {true, S::selected, MacButtonVariant::selected},
        {true, S::selected | S::hover, MacButtonVariant::selectedHover},
        {true, S::selected | S::hover | S::active, MacButtonVariant::selectedActive},
        {true, S::hover | S::active, std::nullopt},
        {false, S::selected | S::hover, MacButtonVariant::disable},
        {false, MacButtonState{}, MacButtonVariant::disable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appearanceVariant(c.enabled, c.state), c.variant) << c.state.rawValue;
}

TEST(MacButtonActions, WithoutADoubleClickPairClicksFireAtOnce) {
    Recorder r;
    r.add("down", E::touchDown);
    r.add("up", E::touchUpInside);
    r.press();
    EXPECT_EQ(r.calls, std::vector<std::string>{"down"});
    r.release();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"down", "up"}));
}

TEST(MacButtonActions, ASingleClickFiresThreeTenthsAfterThePress) {
    Recorder r;
    r.add("click", E::touchDown | E::touchUpInside);
    r.add("double", E::doubleClick);
    r.press();
    testLoop().advance(0.05);
    r.release();
    testLoop().advance(0.24);
    EXPECT_TRUE(r.calls.empty());
    testLoop().advance(0.02);
    EXPECT_EQ(r.calls, std::vector<std::string>{"click"});
    EXPECT_FALSE(r.actions.hasPendingSingleClick());
    testLoop().advance(1);
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST(MacButtonActions, ASecondPressInsideTheWindowFiresTheDoubleClickAtOnce) {
    Recorder r;
    r.add("click", E::touchDown | E::touchUpInside);
    r.add("double", E::doubleClick);
    r.press();
    r.release();
    testLoop().advance(0.1);
    r.press(2);
    EXPECT_EQ(r.calls, std::vector<std::string>{"double"});
    EXPECT_FALSE(r.actions.hasPendingSingleClick());
    // Nothing is pending any more, so the second release clicks at once.
    r.release();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"double", "click"}));
    testLoop().advance(1);
    EXPECT_EQ(r.calls.size(), 2u);
}

TEST(MacButtonActions, APressureOtherThanFullIsNoDoubleClick) {
    Recorder r;
    r.add("click", E::touchDown | E::touchUpInside);
    r.add("double", E::doubleClick);
    r.press();
    r.release();
    testLoop().advance(0.1);
    r.press(2, 0.5);
    EXPECT_TRUE(r.calls.empty());
    testLoop().advance(0.21);
    EXPECT_EQ(r.calls, std::vector<std::string>{"click"});
}

TEST(MacButtonActions, ATouchUpOnlyPairWaitsForThePendingClickStartedByATouchDownPair) {
    Recorder r;
    r.add("down", E::touchDown);
    r.add("up", E::touchUpInside);
    r.add("double", E::doubleClick);
    r.press();
    r.release();
    EXPECT_TRUE(r.actions.delayTouchUpInside());
    EXPECT_TRUE(r.calls.empty());
    testLoop().advance(0.3);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"down", "up"}));
}

TEST(MacButtonActions, ADisabledButtonCallsNothingButAScheduledClickStillFires) {
    Recorder r;
    r.add("click", E::touchDown);
    r.add("double", E::doubleClick);
    r.add("exit", E::mouseExit);
    r.press();
    r.press(2, 1.0, false);
    r.actions.callPairs(E::mouseExit, false);
    testLoop().advance(0.3);
    EXPECT_EQ(r.calls, std::vector<std::string>{"click"});
}

TEST(MacButtonActions, GoneTargetsAreSkippedAndPairsAreNeverMerged) {
    Recorder r;
    bool alive = false;
    r.add("gone", E::touchUpInside, [&] { return alive; });
    r.add("twice", E::touchUpInside);
    r.add("twice", E::touchUpInside);
    r.release();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"twice", "twice"}));
    EXPECT_EQ(r.actions.count(), 3u);
    alive = true;
    r.calls.clear();
    r.release();
    EXPECT_EQ(r.calls.size(), 3u);
}

TEST(MacButtonActions, APendingClickOutlivesNoOwner) {
    auto r = std::make_unique<Recorder>();
    r->add("click", E::touchDown);
    r->add("double", E::doubleClick);
    r->press();
    r.reset();
    testLoop().advance(0.3);
}

TEST(MacButtonCell, InsetsMoveTheOriginByLeftAndBottom) {
    EXPECT_EQ(MacButtonCell::applyInsets(Rect(0, 0, 100, 30), EdgeInsets{2, 10, 4, 6}), Rect(10, -4, 84, 24));
}

TEST(MacButtonCell, TheImageOfACentredButtonMovesTowardsTheTitle) {
    const Size bounds{100, 30}, image{16, 16}, title{40, 17};
    const auto centred = Qt::AlignHCenter;
    EXPECT_EQ(MacButtonCell::imageShift(centred, ImagePosition::imageLeft, bounds, image, title).offset,
              (Point{22, 0}));
    EXPECT_EQ(MacButtonCell::imageShift(centred, ImagePosition::imageTrailing, bounds, image, title).offset,
              (Point{-22, 0}));
    EXPECT_EQ(MacButtonCell::imageShift(centred, ImagePosition::imageAbove, bounds, image, title).offset,
              (Point{0, -1.5}));
    EXPECT_EQ(MacButtonCell::imageShift(centred, ImagePosition::imageBelow, bounds, image, title).offset,
              (Point{0, 1.5}));
    for (auto p : {ImagePosition::imageOverlaps, ImagePosition::noImage})
        EXPECT_FALSE(MacButtonCell::imageShift(centred, p, bounds, image, title).insets);
    const auto onlyImage = MacButtonCell::imageShift(centred, ImagePosition::imageOnly, bounds, image, title);
    EXPECT_TRUE(onlyImage.insets);
    EXPECT_EQ(onlyImage.offset, (Point{0, 0}));
    const auto leftAligned = MacButtonCell::imageShift(Qt::AlignLeft, ImagePosition::imageLeft, bounds, image, title);
    EXPECT_TRUE(leftAligned.insets);
    EXPECT_EQ(leftAligned.offset, (Point{0, 0}));
}

TEST(MacButtonCell, TheTitleRisesByAQuarterOfTheHeightDifference) {
    // Natural height 20 against 16 laid out: up by 1, one point shorter.
    EXPECT_EQ(MacButtonCell::titleDrawingRect(Rect(0, 10, 80, 20), 16, 20, 0), Rect(0, 9, 80, 19));
    // A tall image caps the height at the frame's.
    EXPECT_EQ(MacButtonCell::titleDrawingRect(Rect(0, 0, 80, 18), 16, 20, 30), Rect(0, -0.5, 80, 17.5));
    EXPECT_EQ(MacButtonCell::titleDrawingRect(Rect(0, 0, 80, 18), 18, 18, 0), Rect(0, 0, 80, 18));
}
