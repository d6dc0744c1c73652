// The new-features sheet: paging by arrows and dots, and the buttons each page shows.

#include "Module/Home/View/CustomPageControl.h"
#include "Module/Home/View/VersionUpdateMessageAlertView.h"
#include "Ruvane/MacButton.h"

#include <QTest>
#include <gmock/gmock.h>

using Ruvane::ImagePosition;
using Ruvane::MacButton;

namespace {

VersionUpdateMessagePopUpInfo page(std::optional<std::string> button, std::optional<std::string> link = {}) {
    VersionUpdateMessagePopUpInfo info;
    info.enable = true;
    info.title = "Title";
    info.btnText = std::move(button);
    info.introLink = std::move(link);
    return info;
}

TEST(VersionUpdateAlert, ThreePagesWrapAroundWithArrowsAndDots) {
    VersionUpdateMessageAlertView alert;
    alert.setInfos({page("One"), page(""), page("Three")});
    EXPECT_TRUE(alert.previewButton().isVisibleTo(&alert));
    EXPECT_TRUE(alert.pageControl().isVisibleTo(&alert));
    EXPECT_EQ(alert.pageControl().width(), 40);
    EXPECT_EQ(alert.pageControl().currentPage(), 0);

    alert.clickPrevButton();
    EXPECT_EQ(alert.pageControl().currentPage(), 2);
    EXPECT_EQ(alert.scrollOffset(), 2 * 658);
    EXPECT_EQ(alert.pageControl().highlightOpacity(2), 1);
    EXPECT_EQ(alert.pageControl().highlightOpacity(0), 0);
    alert.clickNextButton();
    EXPECT_EQ(alert.pageControl().currentPage(), 0);

    // A click on the second dot turns the page like the arrows do; its empty button text hides the action.
    QTest::mouseClick(&alert.pageControl(), Qt::LeftButton, {}, QPoint(20, 4));
    EXPECT_EQ(alert.pageControl().currentPage(), 1);
    EXPECT_EQ(alert.scrollOffset(), 658);
    EXPECT_FALSE(alert.actionButton().isVisibleTo(&alert));
    EXPECT_EQ(alert.cancelButton().geometry().left() + alert.cancelButton().width() / 2, alert.width() / 2);
}

TEST(VersionUpdateAlert, OnePageHasNoArrowsNoDotsAndACentredDismissButton) {
    VersionUpdateMessageAlertView alert;
    alert.setInfos({page(std::nullopt)});
    EXPECT_FALSE(alert.previewButton().isVisibleTo(&alert));
    EXPECT_FALSE(alert.nextButton().isVisibleTo(&alert));
    EXPECT_FALSE(alert.pageControl().isVisibleTo(&alert));
    EXPECT_FALSE(alert.actionButton().isVisibleTo(&alert));
    EXPECT_EQ(alert.cancelButton().geometry().left() + alert.cancelButton().width() / 2, alert.width() / 2);
}

TEST(VersionUpdateAlert, TheActionButtonOpensOnlyWebLinks) {
    VersionUpdateMessageAlertView alert;
    std::vector<std::string> opened;
    alert.didClickActionButton = [&](const std::string& link) { opened.push_back(link); };
    alert.setInfos({page("More", "https://127.0.0.1/whatsnew"), page("More", "file:///etc/passwd")});
    EXPECT_TRUE(alert.actionButton().isVisibleTo(&alert));
    EXPECT_GT(alert.cancelButton().geometry().left(), alert.width() / 2);
    alert.clickActionButton();
    alert.clickNextButton();
    alert.clickActionButton();
    EXPECT_THAT(opened, ::testing::ElementsAre("https://127.0.0.1/whatsnew"));
}

TEST(CustomPageDotsControl, APageOutsideTheDotsIsIgnoredAndARebuildClampsIt) {
    CustomPageControl dots;
    dots.setCurrentPage(3);
    EXPECT_EQ(dots.currentPage(), 0);
    CustomPageConfig config;
    config.dotCount = 1;
    dots.setPageConfig(config);
    EXPECT_FALSE(dots.isVisibleTo(nullptr) && dots.isVisible());
    config.dotCount = 5;
    dots.setPageConfig(config);
    dots.setCurrentPage(4);
    EXPECT_EQ(dots.currentPage(), 4);
    dots.setCurrentPage(7);
    EXPECT_EQ(dots.currentPage(), 4);
    config.dotCount = 3;
    dots.setPageConfig(config);
    EXPECT_EQ(dots.dotCount(), 3);
    EXPECT_EQ(dots.currentPage(), 2);
    EXPECT_EQ(dots.highlightOpacity(2), 0);

    config.enable = false;
    dots.setPageConfig(config);
    int told = 0;
    dots.scrollToPageBlock = [&](int) { ++told; };
    dots.resize(40, 8);
    QTest::mouseClick(&dots, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(told, 0);
}

} // namespace
