// The screen tab strip's rules: reusing tabs on a reload, moving to the next tab, closing one, the divider and
// look of each tab; and what the unlock password fields keep.

#include "Module/ControlDevice/View/Unlock/UnlockPasswordFilter.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabStrip.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

WindowTabStrip::Screens screens(std::initializer_list<std::int32_t> ids) {
    WindowTabStrip::Screens result;
    for (auto id : ids) {
        auto screen = std::make_shared<ScreenSourceModel>();
        screen->screenId = id;
        screen->displayName = "Display " + std::to_string(id);
        result.push_back(screen);
    }
    return result;
}

std::vector<std::int32_t> cellIds(const WindowTabStrip& strip) {
    std::vector<std::int32_t> ids;
    for (const auto& cell : strip.cells)
        ids.push_back(cell->screenModel->screenId);
    return ids;
}

std::int32_t currentId(const WindowTabStrip& strip) {
    return strip.viewModel.currentCellModel->screenModel->screenId;
}

TEST(WindowTabStripRules, AReloadReusesTabsAndOnlyAddsOrDropsAtTheEnd) {
    WindowTabStrip strip;
    auto added = strip.reload(screens({1, 2, 3, 4, 5}), 2);
    EXPECT_EQ(added.added, 5u);
    EXPECT_EQ(currentId(strip), 2);
    auto fewer = strip.reload(screens({7, 8, 9}), 42);
    EXPECT_EQ(fewer.removed, 2u);
    EXPECT_EQ(fewer.added, 0u);
    EXPECT_THAT(cellIds(strip), ElementsAre(7, 8, 9));
    EXPECT_EQ(strip.viewModel.showingCellModels.size(), 3u);
    EXPECT_EQ(currentId(strip), 2) << "an unknown selected id keeps the current tab";
}

TEST(WindowTabStripRules, NextAndPreviousWrapBothWays) {
    WindowTabStrip strip;
    strip.reload(screens({1, 2, 3}), 3);
    strip.viewModel.hoverID = 1;
    ASSERT_TRUE(strip.nextScreen(true));
    EXPECT_EQ(currentId(strip), 1);
    EXPECT_FALSE(strip.viewModel.hoverID);
    ASSERT_TRUE(strip.nextScreen(false));
    EXPECT_EQ(currentId(strip), 3);
    strip.viewModel.currentCellModel = std::make_shared<WindowTabCellModel>();
    EXPECT_FALSE(strip.nextScreen(true)) << "no tab for the current screen";
}

TEST(WindowTabStripRules, ClickingSwitchesOnlyToAnotherTabAndOnlyTheCurrentTabHasAMenu) {
    WindowTabStrip strip;
    strip.reload(screens({1, 2}), 1);
    EXPECT_FALSE(strip.select(strip.cells[0]));
    EXPECT_FALSE(strip.mayShowMenu(2));
    EXPECT_EQ(strip.select(strip.cells[1]), 2);
    EXPECT_EQ(currentId(strip), 2);
    EXPECT_TRUE(strip.mayShowMenu(2));
}

TEST(WindowTabStripRules, ClosingTheCurrentFirstTabHandsOverToTheSecondAndRenumbers) {
    WindowTabStrip strip;
    strip.reload(screens({1, 2, 3, 4}), 1);
    const auto closed = strip.cells[0];
    strip.viewModel.hideTab(1);
    const auto result = strip.closeCell(closed);
    EXPECT_THAT(result.removedIndexes, ElementsAre(0u));
    EXPECT_EQ(result.switchTo, 2);
    EXPECT_EQ(currentId(strip), 2);
    std::vector<int> orders;
    for (const auto& cell : strip.cells)
        orders.push_back(cell->orderID);
    EXPECT_THAT(orders, ElementsAre(0, 1, 2));

    strip.viewModel.hideTab(4);
    const auto other = strip.closeCell(strip.cells[2]);
    EXPECT_THAT(other.removedIndexes, ElementsAre(2u));
    EXPECT_FALSE(other.switchTo) << "closing a tab that is not current keeps the current one";
    EXPECT_EQ(currentId(strip), 2);
}

TEST(WindowTabStripRules, DividersHideBesideTheCurrentAndTheHoveredTab) {
    struct Case {
        int current;
        std::optional<int> hover;
        std::vector<bool> hidden;
    };
    for (const Case& c : {Case{1, std::nullopt, {true, true, false}}, Case{0, std::nullopt, {true, false, false}},
                          Case{0, 2, {true, true, true}}, Case{-1, std::nullopt, {false, false, false}}}) {
        for (int order = 0; order < 3; ++order)
            EXPECT_EQ(WindowTabStrip::dividerHidden(order, c.current, c.hover), c.hidden[size_t(order)])
                << "current " << c.current << " tab " << order;
    }
}

TEST(WindowTabStripRules, TheCurrentTabIsHighlightedAndAHoveredOneHovers) {
    WindowTabStrip strip;
    strip.reload(screens({1, 2, 3}), 2);
    strip.viewModel.hoverID = 0;
    EXPECT_EQ(strip.state(0), WindowTabCellState::hover);
    EXPECT_EQ(strip.state(1), WindowTabCellState::highlight);
    EXPECT_EQ(strip.state(2), WindowTabCellState::normal);
    EXPECT_EQ(strip.currentIndex(), 1u);
}

TEST(UnlockPasswordFilterRule, KeepsFiftyUnitsAndOnlyTypableAsciiInThePlainField) {
    struct Case {
        std::u16string typed;
        bool plain;
        std::u16string kept;
    };
    const std::u16string sixty(60, u'a');
    for (const Case& c : {Case{sixty, true, sixty.substr(0, 50)}, Case{sixty, false, sixty.substr(0, 50)},
                          Case{u"a\\b\u00e9c ~", true, u"abc ~"}, Case{u"a\\b\u00e9c", false, u"a\\b\u00e9c"},
                          Case{sixty + u"\\", true, sixty.substr(0, 50)}, Case{u"", true, u""}}) {
        EXPECT_EQ(UnlockPasswordFilter::filtered(c.typed, c.plain), c.kept) << c.typed.size() << " " << c.plain;
    }
}

} // namespace
