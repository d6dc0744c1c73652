#include "Common/UI/CustomLabel.h"
#include "Common/UI/MyLabel.h"
#include "Module/FileTransfer/View/FileTransferGuideView.h"
#include "Module/FileTransfer/View/FileTransferLoading/FileTransferLoadingView.h"
#include "Module/FileTransfer/View/FileTransferLoading/FileTransferTableLoadingView.h"
#include "Module/FileTransfer/View/FileTransferSilentUpgrade/FileTransferSilentUpgradeLoading.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/FileTransfer/StatusList/ClickSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A paint, as the window system would ask for one.
void paint(QWidget& view) {
    (void)view.grab();
}

template <class View> void checkStartsAtFirstPaint(View& view) {
    view.resize(300, 200);
    view.needStartLoading = true;
    testLoop().advance(2);
    EXPECT_FALSE(view.isLoading()) << "nothing turns before the view is drawn";

    // On the screen, where its frames are drawn.
    view.show();
    QCoreApplication::processEvents();
    paint(view);
    EXPECT_FALSE(view.needStartLoading);
    ASSERT_TRUE(view.isLoading());
    testLoop().advance(0.25);
    EXPECT_NE(view.imageView()->rotation(), 0);

    QWidget window;
    view.setParent(&window);
    view.removeFromSuperview();
    EXPECT_EQ(view.parentWidget(), nullptr);
    EXPECT_FALSE(view.isLoading()) << "leaving the window stops the rotation";
    EXPECT_EQ(view.imageView()->rotation(), 0);
}

TEST(FileTransferLoadingViews, TurnFromTheirFirstPaintUntilRemoved) {
    FileTransferLoadingView window;
    checkStartsAtFirstPaint(window);
    FileTransferTableLoadingView table;
    checkStartsAtFirstPaint(table);
}

// The transfer window's ring draws no frame while its window is minimised, and turns again once it is drawn.
TEST(FileTransferLoadingViews, TheRingTurnsOnlyWhileItCanBeSeen) {
    QWidget window;
    window.resize(400, 300);
    auto* view = new FileTransferLoadingView(&window);
    view->setGeometry(window.rect());
    window.show();
    QCoreApplication::processEvents();
    view->startLoading();
    testLoop().advance(0.25);
    EXPECT_NE(view->imageView()->rotation(), 0);

    window.showMinimized();
    QCoreApplication::processEvents();
    testLoop().advance(2 * Ruvane::Animation::kFrameInterval);
    const double held = view->imageView()->rotation();
    testLoop().advance(0.4);
    EXPECT_EQ(view->imageView()->rotation(), held) << "frames drawn into a minimised window";
    EXPECT_TRUE(view->isLoading());

    window.showNormal();
    view->imageView()->update();
    QCoreApplication::processEvents();
    testLoop().advance(0.25);
    EXPECT_NE(view->imageView()->rotation(), held);
    view->stopLoading();
}

TEST(FileTransferLoadingViews, TwoCenterLoadingsLeaveTheNewerOneInFront) {
    QWidget root;
    root.resize(962, 616);
    root.show();
    auto* other = new QWidget(&root);
    other->setGeometry(0, 0, 100, 100);

    QPointer<FileTransferLoadingView> first = FileTransferLoadingView::showCenterLoading(&root, nullptr, "Connecting");
    other->raise();
    FileTransferLoadingView* second = FileTransferLoadingView::showCenterLoading(&root, first, "Still connecting");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(first.isNull());
    const auto overlays = std::count_if(root.children().begin(), root.children().end(), [](QObject* child) {
        return dynamic_cast<FileTransferLoadingView*>(child) != nullptr;
    });
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(root.children().last(), second) << "the overlay lies above its siblings";
    EXPECT_EQ(second->geometry(), root.rect());
    EXPECT_EQ(second->label()->stringValue(), "Still connecting");

    root.resize(1200, 800);
    EXPECT_EQ(second->geometry(), root.rect()) << "the overlay follows the window's size";

    paint(*second);
    EXPECT_TRUE(second->isLoading());
}

TEST(FileTransferSilentUpgradeLoading, CountDownTexts) {
    FileTransferSilentUpgradeLoading overlay;
    EXPECT_EQ(overlay.countDownText()->stringValue(), "20s");
    struct Case {
        std::optional<int> seconds;
        QString text;
        bool hidden;
    };
    const std::vector<Case> cases = {{12, "12s", false}, {-3, "0s", false}, {std::nullopt, "", true}, {0, "0s", false}};
    for (const auto& c : cases) {
        overlay.updateCountDown(c.seconds);
        EXPECT_EQ(overlay.countDownText()->stringValue(), c.text);
        EXPECT_EQ(overlay.countDownText()->isHidden(), c.hidden);
    }
}

TEST(FileTransferSilentUpgradeLoading, ResultTexts) {
    using R = SilentUpgradeFinishResult;
    const std::vector<std::pair<R, const char*>> cases = {
        {R::finishSilentUpgradeFailed, "SilentUpgrade.defeated"},
        {R::finishSilentUpgradeSuccess, "SilentUpgrade.success"},
        {R::finishSilentUpgradeTimeout, "SilentUpgrade.universal"},
        {R::unknown, "SilentUpgrade.universal"},
    };
    for (const auto& [result, key] : cases)
        EXPECT_EQ(FileTransferSilentUpgradeLoading::resultText(result),
                  QString::fromStdString(LocalizedTable::text(key)))
            << key;
}

TEST(FileTransferSilentUpgradeLoading, ASecondStartAtTheSameFrameKeepsTheRotation) {
    FileTransferSilentUpgradeLoading overlay;
    overlay.resize(962, 616);
    overlay.restartLoading();
    paint(overlay);
    const auto running = overlay.loadingViewImage()->animationForKey(FileTransferRotatingView::kRotationKey);
    ASSERT_TRUE(running);
    EXPECT_EQ(overlay.lastFrame(), overlay.loadingViewImage()->geometry());

    overlay.restartLoading();
    paint(overlay);
    EXPECT_EQ(overlay.loadingViewImage()->animationForKey(FileTransferRotatingView::kRotationKey), running);

    // A resized overlay moves the image: the rotation starts again about its new centre.
    overlay.resize(1200, 800);
    overlay.restartLoading();
    paint(overlay);
    EXPECT_NE(overlay.loadingViewImage()->animationForKey(FileTransferRotatingView::kRotationKey), running);
    EXPECT_TRUE(overlay.isLoading());
}

TEST(FileTransferGuideView, DismissFadesThenLeavesTheCard) {
    QWidget card;
    auto* guide = new FileTransferGuideView(&card);
    guide->resize(263, 94);
    Ruvane::MacButton* button = guide->dismissButton();
    const QPointF inside(button->width() / 2.0, button->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, inside, button->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, button->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QCoreApplication::sendEvent(button, &release);

    testLoop().advance(0.15);
    EXPECT_EQ(guide->parentWidget(), &card);
    EXPECT_LT(guide->alphaValue(), 1);
    testLoop().advance(0.2);
    EXPECT_EQ(guide->parentWidget(), nullptr);
    EXPECT_EQ(guide->alphaValue(), 1);
    delete guide;
}

} // namespace
