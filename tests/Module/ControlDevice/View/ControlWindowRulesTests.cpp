// The control window's second-part rules without the toolkit: the session clock, the tab strip's width, the add-tab
// button, the signal level, the state panel's rows and the network detail's colours.

#include "Module/ControlDevice/Model/ControlStateInfoModel.h"
#include "Module/ControlDevice/View/NetDetail/NetDetailText.h"
#include "Module/ControlDevice/View/StateDetail/ConnectStateLevel.h"
#include "Module/ControlDevice/View/StateDetail/ControlStateInfoCellModel.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBarRules.h"
#include "Platform/TestMainLoop.h"
#include "Resources/LocalizedTable.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

namespace Rules = ControlDeviceTitleBarRules;
using ::testing::ElementsAre;

TEST(TitleBarClock, ShowsWholeSecondsSinceTheFirstFrameUnwrappedAndNeverNegative) {
    const double start = 1'700'000'000;
    struct Case {
        double startTime;
        double now;
        const char* text;
    };
    for (const Case& c : {Case{0, start + 50, "00:00:00"}, Case{start, start + 3725.9, "01:02:05"},
                          Case{start, start + 360000, "100:00:00"}, Case{start, start - 30, "00:00:00"}}) {
        EXPECT_EQ(Rules::connectTimeText(Rules::elapsedSeconds(c.startTime, c.now)), c.text) << c.now - c.startTime;
    }
}

TEST(TitleBarClock, TheLabelWidthIsTheMeasuredTextPlusFourUpTo74) {
    EXPECT_EQ(Rules::connectTimeWidth(57.2), 62);
    EXPECT_EQ(Rules::connectTimeWidth(90), 74);
}

TEST(TitleBarTabStrip, TakesTheRoomLeftBetweenItsLimits) {
    struct Case {
        double bar;
        int tabs;
        double timeWidth;
        std::optional<double> width;
    };
    for (const Case& c :
         {Case{1000, 2, 62, 470}, Case{500, 3, 62, 242}, Case{300, 3, 58, 108}, Case{1000, 0, 62, std::nullopt}}) {
        const auto result = Rules::tabStripWidth(c.bar, c.tabs, c.timeWidth);
        ASSERT_EQ(result.has_value(), c.width.has_value()) << c.bar << " " << c.tabs;
        if (result) {
            EXPECT_EQ(result->width, *c.width) << c.bar << " " << c.tabs;
        }
    }
}

TEST(TitleBarAddTab, LimitsComeFirstThenARunningRequestThenThePeersLevel) {
    using O = Rules::AddTabOutcome;
    struct Case {
        int tabs;
        int virtuals;
        bool running;
        std::optional<int> level;
        O outcome;
    };
    for (const Case& c : {Case{5, 0, false, 6, O::tooManyTabs}, Case{4, 3, false, 6, O::tooManyVirtualScreens},
                          Case{2, 0, false, 4, O::upgradePrompt}, Case{2, 0, false, std::nullopt, O::upgradePrompt},
                          Case{2, 0, true, 6, O::busy}, Case{2, 1, false, 5, O::createVirtualScreen}}) {
        EXPECT_EQ(Rules::addTabOutcome(c.tabs, c.virtuals, c.running, c.level), c.outcome)
            << c.tabs << " " << c.virtuals << " " << c.running;
    }
}

TEST(ConnectStateLevelRule, DelayAndLossDecideTheLevel) {
    struct Case {
        double delay;
        double loss;
        ConnectStateLevel level;
    };
    for (const Case& c : {Case{99, 4.9, ConnectStateLevel::high}, Case{100, 0, ConnectStateLevel::mid},
                          Case{150, 9.9, ConnectStateLevel::mid}, Case{151, 0, ConnectStateLevel::low},
                          Case{50, 10, ConnectStateLevel::low}, Case{120, 3, ConnectStateLevel::mid},
                          Case{80, 6, ConnectStateLevel::mid}, Case{80, 12, ConnectStateLevel::low}}) {
        EXPECT_EQ(connectStateLevel(c.delay, c.loss), c.level) << c.delay << " ms, " << c.loss << " %";
    }
    EXPECT_EQ(connectStateLevel(nullptr), ConnectStateLevel::high);
}

TEST(ControlStateInfoRows, AnEmptyModelGivesFourteenRowsWithSeparatorsAtFiveAndEleven) {
    const auto rows = controlStateInfoRows(ControlStateInfoModel());
    ASSERT_EQ(rows.size(), 14u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool separator = i == 4 || i == 10;
        EXPECT_EQ(rows[i].isLine, separator) << i;
        EXPECT_EQ(rows[i].title.empty(), separator) << i;
        EXPECT_EQ(rows[i].value->value(), "") << i;
    }
    EXPECT_EQ(rows[0].title, LocalizedTable::text("Control.RemoteInfo.frameLatency"));
    EXPECT_EQ(rows[13].title, LocalizedTable::text("Control.RemoteInfo.capture"));
}

TEST(ControlStateInfoRows, ShowsTheModelsValuesAndNothingOutsideTheTwelveTitles) {
    ControlStateInfoModel model;
    model.detailInfo[LocalizedTable::text("Control.RemoteInfo.codec")] = "H265";
    model.detailInfo[LocalizedTable::text("Control.RemoteInfo.qualityFrame")] = "HD";
    const auto rows = controlStateInfoRows(model);
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[12].value->value(), "H265");
    for (const auto& row : rows)
        EXPECT_NE(row.value->value(), "HD");
}

// The text of each coloured stretch.
std::vector<std::pair<std::string, NetDetailText::Colour>> coloured(const NetDetailText& detail) {
    std::vector<std::pair<std::string, NetDetailText::Colour>> result;
    for (const auto& range : detail.ranges)
        result.emplace_back(detail.text.substr(range.start, range.length), range.colour);
    return result;
}

TEST(NetDetailTextRule, AnEmptyModelGivesNoTextAndADelayAloneTwoLines) {
    EXPECT_EQ(NetDetailText::make(ControlStateInfoModel()).text, "");
    ControlStateInfoModel model;
    model.connectTime = "00:01:02";
    model.currentDelay = "35\u2006ms";
    model.currentDelayNum = 35;
    const auto detail = NetDetailText::make(model);
    EXPECT_EQ(detail.text, "00:01:02\n35\u2006ms");
    EXPECT_TRUE(detail.ranges.empty());
}

TEST(NetDetailTextRule, ColoursDelayFrameDelayAndLossAtTheirThresholds) {
    using C = NetDetailText::Colour;
    struct Case {
        double delay;
        std::int64_t frameDelay;
        double loss;
        std::vector<std::pair<std::string, C>> ranges;
    };
    const std::string ms = "\u2006ms";
    const std::string frm = "\u2006ms\u2006frm.";
    const std::string loss = "%\u2006loss";
    const std::vector<Case> cases{
        {99, 99, 4.9, {}},
        {100, 149, 5.0, {{"100" + ms, C::mid}, {"149" + frm, C::mid}, {"5.0" + loss, C::mid}}},
        {150, 150, 10.0, {{"150" + ms, C::mid}, {"150" + frm, C::high}, {"10.0" + loss, C::high}}},
        {151, 0, 0, {{"151" + ms, C::high}}},
    };
    for (const Case& c : cases) {
        ControlStateInfoModel model;
        model.connectTime = "00:00:09";
        char number[16];
        std::snprintf(number, sizeof number, "%.0f", c.delay);
        model.currentDelay = number + ms;
        model.currentDelayNum = c.delay;
        model.frameTotalDelay = std::to_string(c.frameDelay) + ms;
        model.frameTotalDelayNum = c.frameDelay;
        model.lostRate = c.loss;
        std::snprintf(number, sizeof number, "%.1f%%", c.loss);
        model.detailInfo[LocalizedTable::text("Control.RemoteInfo.packageLost")] = number;
        EXPECT_EQ(coloured(NetDetailText::make(model)), c.ranges) << c.delay << " " << c.frameDelay << " " << c.loss;
    }
}

TEST(NetDetailTextRule, CapturingPerformanceColoursTheClockAndAnEmptyClockIsHarmless) {
    ControlStateInfoModel model;
    model.isCapturingPerformance = true;
    model.detailInfo[LocalizedTable::text("Control.RemoteInfo.qualityFrame")] = "";
    EXPECT_EQ(NetDetailText::make(model).text, "");
    EXPECT_TRUE(NetDetailText::make(model).ranges.empty());
    model.connectTime = "00:00:01";
    EXPECT_EQ(coloured(NetDetailText::make(model)),
              (std::vector<std::pair<std::string, NetDetailText::Colour>>{{"00:00:01", NetDetailText::Colour::high}}));
}

} // namespace
