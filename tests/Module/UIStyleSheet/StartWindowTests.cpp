#include "Common/UI/BaseViewController.h"
#include "Common/UI/BaseWindow.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Module/UIStyleSheet/Handy.h"
#include "Module/UIStyleSheet/StartPlaceholderViewController.h"
#include "Module/UIStyleSheet/StartWindowController.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"
#include "Ruvane/ImageButton.h"
#include "Ruvane/MacNavigationController.h"
#include "Ruvane/PresentationAnimator.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<Ruvane::MacNavigationController> stackWithPlaceholder() {
    return std::make_shared<Ruvane::MacNavigationController>(std::make_shared<StartPlaceholderViewController>());
}

TEST(StartWindow, PlacesTheWindowButtonsInATallerTitleAreaAndDisablesZoom) {
    StartWindowController controller(stackWithPlaceholder());
    BaseWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->size(), QSize(StartPlaceholderViewController::kWidth, StartPlaceholderViewController::kHeight));

    auto* buttons = controller.windowButtons();
    ASSERT_NE(buttons, nullptr);
    const auto at = [&](QWidget* button) { return button->mapTo(window, QPoint(0, 0)); };
    EXPECT_EQ(at(buttons->closeButton()), QPoint(20, 18));
    EXPECT_EQ(at(buttons->miniaturizeButton()), QPoint(40, 18));
    EXPECT_EQ(at(buttons->zoomButton()), QPoint(60, 18));
    EXPECT_FALSE(buttons->zoomButton()->isEnabled());
    EXPECT_TRUE(buttons->closeButton()->isEnabled());

    // The page fills the window under the title area.
    QWidget* page = controller.contentViewController()->view();
    EXPECT_EQ(page->geometry(), window->rect());
}

TEST(StartWindow, ItsCloseButtonClosesTheWindow) {
    StartWindowController controller(stackWithPlaceholder());
    controller.showWindow();
    ASSERT_TRUE(controller.window()->isVisible());
    controller.windowButtons()->closeButton()->click();
    EXPECT_FALSE(controller.window()->isVisible());
}

TEST(StartWindow, TheTitleBarHeightOfTheStartWindowIsItsTitleArea) {
    EXPECT_EQ(UIAdaptorQt::titleBarHeight(), 0) << "no main window without a source";
    StartWindowController start(stackWithPlaceholder());
    UIAdaptorQt::MainWindow main;
    UIAdaptorQt::setMainWindowSource([&main] { return main; });
    EXPECT_EQ(UIAdaptorQt::titleBarHeight(), 0);
    main = {true, false, &start};
    EXPECT_EQ(UIAdaptorQt::titleBarHeight(), StartWindowController::kTitleAreaHeight);
    UIAdaptorQt::setMainWindowSource(nullptr);
}

// Attaches a presented page on top of its presenter's view.
class OverlayAnimator final : public Ruvane::PresentationAnimator {
public:
    void animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                             Ruvane::ViewController& presenting) override {
        presented->view()->setParent(presenting.view());
        presented->view()->show();
    }
    void animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented, Ruvane::ViewController&) override {
        presented->view()->hide();
    }
};

TEST(StartWindow, TheTopPageIsTheStacksTopOrWhatItPresents) {
    auto stack = stackWithPlaceholder();
    StartWindowController controller(stack);
    controller.showWindow();
    QApplication::setActiveWindow(controller.window());
    if (QApplication::activeWindow() != controller.window())
        GTEST_SKIP() << "this platform does not activate windows";

    EXPECT_EQ(Handy::topViewController(), stack->topViewController().get());
    auto sheet = std::make_shared<BaseViewController>();
    stack->topViewController()->present(sheet, std::make_shared<OverlayAnimator>());
    EXPECT_EQ(Handy::topViewController(), sheet.get());
}

} // namespace
