#include "Ruvane/MacNavigationController.h"
#include "tests/support/TestSupport.h"

#include <QWidget>
#include <gtest/gtest.h>

using Ruvane::MacNavigationController;
using Ruvane::ViewController;

namespace {

std::shared_ptr<ViewController> page(int width = 400, int height = 300) {
    auto p = std::make_shared<ViewController>();
    p->view()->resize(width, height);
    return p;
}

std::vector<ViewController*> raw(const std::vector<std::shared_ptr<ViewController>>& list) {
    std::vector<ViewController*> out;
    for (const auto& p : list)
        out.push_back(p.get());
    return out;
}

bool attached(MacNavigationController& stack, const std::shared_ptr<ViewController>& p) {
    return p->view()->parentWidget() == stack.view() && stack.hasChild(p.get());
}

struct StackOfFour : testing::Test {
    std::shared_ptr<ViewController> root = page(), a = page(), b = page(), c = page();
    std::shared_ptr<MacNavigationController> stack = std::make_shared<MacNavigationController>(root);

    void SetUp() override {
        stack->pushViewController(a, false);
        stack->pushViewController(b, false);
        stack->pushViewController(c, false);
    }
};

} // namespace

TEST(MacNavigationController, StartsWithTheRootShownFillingItsView) {
    auto root = page(500, 320);
    MacNavigationController stack(root);
    EXPECT_EQ(raw(stack.controllers()), std::vector<ViewController*>{root.get()});
    EXPECT_EQ(stack.topViewController(), root);
    EXPECT_EQ(stack.view()->size(), QSize(500, 320));
    EXPECT_EQ(root->view()->geometry(), QRect(0, 0, 500, 320));
    EXPECT_TRUE(attached(stack, root));
    EXPECT_EQ(root->macNavigationController(), &stack);
}

TEST_F(StackOfFour, PopToRootReturnsEveryPageAboveTheRootInStackOrder) {
    const auto removed = stack->popToRootViewController(false);
    ASSERT_TRUE(removed);
    EXPECT_EQ(raw(*removed), (std::vector<ViewController*>{a.get(), b.get(), c.get()}));
    EXPECT_EQ(raw(stack->controllers()), std::vector<ViewController*>{root.get()});
    EXPECT_EQ(stack->topViewController(), root);
    for (const auto& p : {a, b, c})
        EXPECT_EQ(p->macNavigationController(), nullptr);
    EXPECT_TRUE(attached(*stack, root));
    EXPECT_FALSE(attached(*stack, c));
}

TEST_F(StackOfFour, PopToAPageReturnsThePagesAboveIt) {
    const auto removed = stack->popToViewController(a.get(), false);
    ASSERT_TRUE(removed);
    EXPECT_EQ(raw(*removed), (std::vector<ViewController*>{b.get(), c.get()}));
    EXPECT_EQ(raw(stack->controllers()), (std::vector<ViewController*>{root.get(), a.get()}));
    EXPECT_EQ(stack->topViewController(), a);
    EXPECT_EQ(a->macNavigationController(), stack.get());
    EXPECT_TRUE(attached(*stack, a));
}

TEST_F(StackOfFour, PopToAPageNotBelowTheTopDoesNothing) {
    auto stranger = page();
    EXPECT_FALSE(stack->popToViewController(stranger.get(), false));
    EXPECT_FALSE(stack->popToViewController(c.get(), false));
    EXPECT_EQ(stack->controllers().size(), 4u);
    EXPECT_TRUE(attached(*stack, c));
}

TEST(MacNavigationController, PopOnTheRootAloneReturnsNothing) {
    auto root = page();
    MacNavigationController stack(root);
    EXPECT_EQ(stack.popViewController(true), nullptr);
    EXPECT_FALSE(stack.popToRootViewController(true));
    EXPECT_EQ(stack.controllers().size(), 1u);
    EXPECT_TRUE(attached(stack, root));
}

TEST(MacNavigationController, PopReturnsTheTopAndShowsThePageBelow) {
    auto root = page(), a = page();
    MacNavigationController stack(root);
    stack.pushViewController(a, false);
    EXPECT_EQ(stack.popViewController(false), a);
    EXPECT_EQ(a->macNavigationController(), nullptr);
    EXPECT_EQ(stack.topViewController(), root);
    EXPECT_TRUE(attached(stack, root));
    EXPECT_FALSE(attached(stack, a));
}

TEST(MacNavigationController, PlainPushShowsTheNewPageAtOnceAndDetachesTheOld) {
    auto root = page(), a = page(120, 80);
    MacNavigationController stack(root);
    stack.pushViewController(a, false);
    EXPECT_EQ(a->view()->geometry(), QRect(0, 0, 400, 300));
    EXPECT_TRUE(attached(stack, a));
    EXPECT_FALSE(attached(stack, root));
    EXPECT_EQ(stack.topViewController(), a);
    EXPECT_EQ(testLoop().pendingTimers(), 0u);
}

TEST(MacNavigationController, AnimatedPushesKeepTheBookkeepingAheadOfTheSlide) {
    auto root = page(), a = page(), b = page();
    MacNavigationController stack(root);
    stack.pushViewController(a, true);
    testLoop().advance(0.5);
    const QRect aBefore = a->view()->geometry();
    stack.pushViewController(b, true);
    EXPECT_EQ(raw(stack.controllers()), (std::vector<ViewController*>{root.get(), a.get(), b.get()}));
    // Mid-slide both pages are attached.
    testLoop().advance(0.25);
    EXPECT_TRUE(attached(stack, a));
    EXPECT_TRUE(attached(stack, b));
    testLoop().advance(0.25);
    EXPECT_TRUE(attached(stack, b));
    EXPECT_FALSE(attached(stack, a));
    EXPECT_FALSE(attached(stack, root));
    EXPECT_EQ(b->view()->pos(), QPoint(0, 0));
    EXPECT_EQ(a->view()->pos().x(), -(aBefore.x() + aBefore.width()));
}

TEST(MacNavigationController, AnimatedPopBringsThePageBackFromTheLeft) {
    auto root = page(), a = page();
    MacNavigationController stack(root);
    stack.pushViewController(a, false);
    EXPECT_EQ(stack.popViewController(true), a);
    EXPECT_EQ(root->view()->pos(), QPoint(-400, 0));
    testLoop().advance(0.5);
    EXPECT_EQ(root->view()->pos(), QPoint(0, 0));
    EXPECT_TRUE(attached(stack, root));
    EXPECT_FALSE(attached(stack, a));
}

TEST(MacNavigationControllerDeathTest, PushingAPageTwiceStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto root = page(), a = page();
    MacNavigationController stack(root);
    stack.pushViewController(a, false);
    EXPECT_DEATH(stack.pushViewController(a, true),
                 "MacNavigationControllerError: Pushing the same view controller instance more than once is not "
                 "supported");
}
