/*
 * Checks how the container places, reuses, transforms and removes the render view inside a parent
 * widget. Only the parent's first child counts: if it is a render view it is reused, otherwise a
 * new one is added on top, which release and transform then do not find.
 */
#include "Bridge/View/StreamerWidgetContainer.h"
#include "Quarn/MetalView.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(StreamerWidgetContainerTest, AFirstRenderViewIsReusedWithTheNewHandleAndBounds) {
    QWidget parent;
    parent.resize(200, 100);
    StreamerWidgetContainer container(&parent);
    auto* first = static_cast<MetalView*>(container.placeRenderView(4));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->session_handle(), 4u);

    parent.resize(300, 150);
    // The same view takes over the new handle and the parent's current size, 300 by 150.
    EXPECT_EQ(container.placeRenderView(9), first);
    EXPECT_EQ(first->session_handle(), 9u);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 300, 150));
}

TEST(StreamerWidgetContainerTest, AnotherFirstSubviewGetsANewRenderViewInFront) {
    QWidget parent;
    auto* label = new QLabel("title", &parent);
    StreamerWidgetContainer container(&parent);
    auto* view = static_cast<MetalView*>(container.placeRenderView(3));
    ASSERT_NE(view, nullptr);
    // Qt draws later children above earlier ones, so the last child is in front.
    EXPECT_EQ(parent.children().back(), view);
    // Only a render view in first place is released or transformed.
    EXPECT_EQ(container.renderView(), nullptr);
    EXPECT_FALSE(container.releaseRenderView());
    EXPECT_FALSE(container.setRenderTransform(2, 2, 0, 0, 0, 0));
    EXPECT_EQ(label->parent(), &parent);
}

TEST(StreamerWidgetContainerTest, ReleaseRemovesTheRenderView) {
    QWidget parent;
    StreamerWidgetContainer container(&parent);
    container.placeRenderView(1);
    EXPECT_TRUE(container.setRenderTransform(2, 2, 5, 5, 0, 0));
    EXPECT_TRUE(container.releaseRenderView());
    EXPECT_EQ(container.renderView(), nullptr);
    EXPECT_TRUE(parent.children().isEmpty());
}

} // namespace
