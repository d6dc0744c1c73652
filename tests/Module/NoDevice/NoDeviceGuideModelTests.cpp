// The no-device guide's turns on the manual clock: what they show and hide, the 0.6 s guard, the page views and
// clicks, and the account line.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Module/NoDevice/ViewModel/NoDeviceGuideModel.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

struct Guide {
    std::vector<std::string> seen;
    std::shared_ptr<NoDeviceGuideModel> model;
    Guide() {
        NoDeviceGuideModel::Steps steps;
        steps.startTurn = [this](bool forward) { seen.push_back(forward ? "slide to two" : "slide to one"); };
        steps.hideStep = [this](bool one) { seen.push_back(one ? "hide one" : "hide two"); };
        model = std::make_shared<NoDeviceGuideModel>(steps);
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            std::string line(id);
            for (const auto& p : params)
                line += " " + p.key.rawValue + "=" + p.value.description();
            seen.push_back(line);
        });
    }
    ~Guide() { StatisticsEvent::setReportObserver(nullptr); }
};

TEST(NoDeviceGuide, NextThenBackWithTheGuardBetween) {
    Guide guide;
    EXPECT_TRUE(guide.model->nextStep());
    EXPECT_THAT(guide.seen,
                ElementsAre("slide to two", "$AppViewScreen $title=home_guide_mac_one", "click_home_guide_next"));
    testLoop().advance(0.29);
    EXPECT_EQ(guide.seen.size(), 3u);
    testLoop().advance(0.01);
    EXPECT_EQ(guide.seen.back(), "hide one");
    // Within 0.6 s: nothing at all.
    EXPECT_FALSE(guide.model->previousStep());
    EXPECT_FALSE(guide.model->nextStep());
    EXPECT_EQ(guide.seen.size(), 4u);
    testLoop().advance(0.3);
    EXPECT_TRUE(guide.model->previousStep());
    testLoop().advance(0.3);
    EXPECT_THAT(
        std::vector<std::string>(guide.seen.begin() + 4, guide.seen.end()),
        ElementsAre("slide to one", "$AppViewScreen $title=home_guide", "click_home_guide_previous", "hide two"));
}

TEST(NoDeviceGuide, AGuideGoneDuringATurnRunsNoDelayedStep) {
    Guide guide;
    guide.model->nextStep();
    guide.model.reset();
    testLoop().advance(1);
    EXPECT_EQ(guide.seen.size(), 3u);
}

TEST(NoDeviceGuide, TheAccountLineFillsEveryPairOfParentheses) {
    EXPECT_EQ(NoDeviceGuideModel::accountLine("Sign in with () or ().", "5550100"),
              "Sign in with (5550100) or (5550100).");
    EXPECT_EQ(NoDeviceGuideModel::accountLine("Sign in ()", ""), "Sign in ()");
    EXPECT_EQ(NoDeviceGuideModel::accountLine("no place", "x"), "no place");
}

} // namespace
