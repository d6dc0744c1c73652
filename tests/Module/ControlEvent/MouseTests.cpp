#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/ControlEventTimer.h"
#include "Proto/VexoPb.h"
#include "tests/Module/ControlEvent/ControlEventTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class MouseActionTest : public testing::Test {
protected:
    void SetUp() override {
        manager.setEventTransform([](std::string_view text) { return std::string(text); });
        manager.setConnectionHandle(3);
        manager.setContainerViewController(&page);
    }
    void TearDown() override { manager.releaseAllKey(); }

    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    FakePage page;
    ControlEventManager manager{sender};
};

TEST_F(MouseActionTest, AbsolutePositionsAreDevicePixelsCutTowardZero) {
    page.scale = 2;
    EXPECT_TRUE(manager.sendMouseMoveAbsolute(100.4, 50.9));
    page.scale = 1;
    EXPECT_TRUE(manager.sendMouseMoveAbsolute(100.4, 50.9));
    manager.setContainerViewController(nullptr);
    EXPECT_TRUE(manager.sendMouseMoveAbsolute(7.9, 0.2));
    EXPECT_THAT(summaries(sender->actions()),
                ElementsAre("mouse_move_absolute 200 101", "mouse_move_absolute 100 50", "mouse_move_absolute 7 0"));

    // Made but not sent without a handle; not made without a converter.
    manager.setConnectionHandle(0);
    EXPECT_TRUE(manager.sendMouseMoveAbsolute(1, 1));
    manager.setEventTransform(nullptr);
    EXPECT_FALSE(manager.sendMouseMoveAbsolute(1, 1));
    EXPECT_EQ(sender->actions().size(), 3u);
}

TEST_F(MouseActionTest, RelativeMovesFollowTheMouseSpeed) {
    struct Case {
        int64_t dx, dy, speed;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{{3, -3, 1, "mouse_move_relative 1 -1"},
                                           {2, -2, 1, "mouse_move_relative 0 0"},
                                           {3, -3, 10, "mouse_move_relative 6 -6"},
                                           {3, -3, 5, "mouse_move_relative 3 -3"},
                                           {5, -5, 3, "mouse_move_relative 3 -3"}}) {
        sender->clear();
        manager.sendMouseMoveRelative(c.dx, c.dy, c.speed);
        EXPECT_THAT(summaries(sender->actions()), ElementsAre(c.expected));
    }
}

TEST_F(MouseActionTest, ButtonsTravelByCodeFlaggedAndHeldInTheHeartBeat) {
    for (int index = 0; index < 5; ++index) {
        manager.sendMouseButton(index, true);
        manager.sendMouseButton(index, false);
    }
    EXPECT_THAT(summaries(sender->actions()),
                ElementsAre("mouse_press 1", "mouse_release 1", "mouse_press 2", "mouse_release 2", "mouse_press 4",
                            "mouse_release 4", "mouse_press 16", "mouse_release 16", "mouse_press 8",
                            "mouse_release 8"));
    for (const auto& text : sender->actions())
        EXPECT_NE(text.find(R"("interrept":"true")"), std::string::npos) << text;

    // Without a handle nothing goes out, but the press still starts the heart-beat list.
    manager.setConnectionHandle(0);
    sender->clear();
    manager.sendMouseButton(3, true);
    EXPECT_THAT(sender->all(), IsEmpty());
    EXPECT_TRUE(manager.heartBetaTimer().containsMouseKey(16));
}

TEST_F(MouseActionTest, ScrollsCarryStepsTimesMultiplierWithTheHorizontalSignTurned) {
    manager.sendMouseScroll(true, 0, -1, 120);
    manager.sendMouseScroll(false, 1, 0, 2);
    manager.sendMouseScroll(true, 0, 2, 12);
    EXPECT_THAT(summaries(sender->actions()),
                ElementsAre("mouse_scroll 0 -120", "mouse_scroll -2 0", "mouse_scroll 0 24"));
    for (const auto& text : sender->actions())
        EXPECT_EQ(text.find("interrept"), std::string::npos) << text;
}

TEST_F(MouseActionTest, MessagesAreStampedWithTheManagersOwnCounter) {
    testLoop().manualClock().setWallStart(1767225600.75);
    VexoPb_Message body;
    body.mutable_simple_action()->set_action(vexo_pb::SimpleAction::ACTION_TYPE_MUTE_SYSTEM);
    auto first = manager.makeMessage(body);
    auto second = manager.makeMessage(body);
    EXPECT_EQ(first.seq(), 0);
    EXPECT_EQ(second.seq(), 1);
    EXPECT_EQ(first.timestamp(), 1767225600);
    EXPECT_TRUE(first.has_simple_action());

    // The counter the manager stamps with wraps before the largest value.
    PbSequenceStamper stamper(PbSequenceStamper::kLargestSeq);
    VexoPb_Message wrapped = body;
    stamper.stamp(wrapped, 0);
    EXPECT_EQ(wrapped.seq(), 9223372036854775806);
    stamper.stamp(wrapped, 0);
    EXPECT_EQ(wrapped.seq(), 0);

    ControlEventManager other(sender);
    EXPECT_EQ(other.makeMessage(body).seq(), 0);
    EXPECT_EQ(manager.makeMessage(body).seq(), 2);
}

TEST_F(MouseActionTest, ProtocolBytesAndTextsGoOnTheirChannelsOnlyWithAHandle) {
    EXPECT_EQ(manager.sendPbControlData("pb1"), 0);
    EXPECT_EQ(manager.sendPbTextData("pb2"), 0);
    EXPECT_EQ(manager.sendTextData("text"), 0);
    manager.setConnectionHandle(0);
    EXPECT_EQ(manager.sendPbControlData("x"), 22200);
    EXPECT_EQ(manager.sendTextData("x"), 22200);
    const auto sent = sender->all();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].channel, "pbControl");
    EXPECT_EQ(sent[1].channel, "pbText");
    EXPECT_EQ(sent[2].channel, "text");
    EXPECT_EQ(sent[2].handle, 3u);
}

} // namespace
