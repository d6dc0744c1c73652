// The stand-alone account button: its place, its looks for each pointer action and what it reports.

#include "Module/SpiltHome/View/SplitHomeToolbarUserView.h"
#include "Resources/AssetImage.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

TEST(SplitHomeToolbarUserView, TheIconSitsInItsHolderNearTheLeadingEdge) {
    SplitHomeToolbarUserView view;
    EXPECT_EQ(view.iconName(), "icon_spilt_home_top_user_info_rest");
    EXPECT_FALSE(view.iamge()->pixmap().isNull());
    EXPECT_EQ(view.iamge()->pixmap().toImage(), assetImage("icon_spilt_home_top_user_info_rest").toImage());
    view.resize(60, 40);
    view.show();
    // Geometry is read only after pending events have run, so that the layout has been applied.
    QApplication::processEvents();
    // Both parts are centred vertically: (40 - 28) / 2 = 6 for the holder and (28 - 22) / 2 = 3
    // for the icon inside it.
    EXPECT_EQ(view.iamgeView()->geometry(), QRect(12, 6, 22, 28));
    EXPECT_EQ(view.iamge()->geometry(), QRect(0, 3, 22, 22));
}

TEST(SplitHomeToolbarUserView, EachActionShowsItsLookAndIsReported) {
    SplitHomeToolbarUserView view;
    // At 60 by 40 the point (20, 20) lies inside the view and (80, 20) outside it, which decides
    // the look after each release.
    view.resize(60, 40);
    view.show();
    QApplication::processEvents();
    std::vector<std::pair<MouseAction, QString>> reported;
    view.mouseCallBack = [&](SpiltHomeToolbarType type, MouseAction action, SplitHomeToolbarUserView& from) {
        EXPECT_EQ(type, SpiltHomeToolbarType::spiltHomeShowUserInfo);
        EXPECT_EQ(&from, &view);
        // The icon name is read during the callback, so the look must already have changed when
        // the action is reported.
        reported.emplace_back(action, from.iconName());
    };
    // Enter and leave are sent directly, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
    QApplication::sendEvent(&view, &enter);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(20, 20));
    // Released over the button: it stays lit.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(20, 20));
    // Released after the pointer left it: the rest look.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(80, 20));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);

    using A = MouseAction;
    const QString base = "icon_spilt_home_top_user_info";
    // Six events give six reports in order. The two releases differ only in their position: hover
    // inside, rest outside.
    EXPECT_THAT(reported, ElementsAre(std::pair{A::entered, base + "_hover"}, std::pair{A::down, base + "_pressed"},
                                      std::pair{A::up, base + "_hover"}, std::pair{A::down, base + "_pressed"},
                                      std::pair{A::up, base + "_rest"}, std::pair{A::exited, base + "_rest"}));
}

} // namespace
