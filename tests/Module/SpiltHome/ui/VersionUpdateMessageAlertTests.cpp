// The new-features sheet: paging by arrows and dots, and the buttons each page shows.

#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Module/Home/View/CustomPageControl.h"
#include "Module/Home/View/VersionUpdateMessageAlertView.h"
#include "Module/Home/View/VersionUpdateMessagePageView.h"
#include "Ruvane/MacButton.h"
#include "tests/support/RemoteImageTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QLabel>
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

// The arrow keys turn whole pages, as the arrows do; Return and Space answer the focused dismiss button.
TEST(VersionUpdateAlert, TheKeyboardTurnsWholePagesAndDismisses) {
    VersionUpdateMessageAlertView alert;
    int dismissed = 0;
    alert.didClickCancelButton = [&] { ++dismissed; };
    alert.setInfos({page("One"), page("Two"), page("Three")});
    alert.show();
    ASSERT_TRUE(alert.cancelButton().hasFocus() || alert.focusWidget() == &alert.cancelButton());

    QTest::keyClick(&alert.cancelButton(), Qt::Key_Right);
    EXPECT_EQ(alert.pageControl().currentPage(), 1);
    EXPECT_EQ(alert.scrollOffset(), 658);
    QTest::keyClick(&alert.cancelButton(), Qt::Key_Left);
    QTest::keyClick(&alert.cancelButton(), Qt::Key_Left);
    EXPECT_EQ(alert.pageControl().currentPage(), 2);
    EXPECT_EQ(alert.scrollOffset(), 2 * 658);

    QTest::keyClick(&alert.cancelButton(), Qt::Key_Return);
    QTest::keyClick(&alert.cancelButton(), Qt::Key_Space);
    EXPECT_EQ(dismissed, 2);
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

// The highlight fades over a second on the main loop's clock: half-way through a page change both dots are drawn
// between the dot colour and the highlight colour, and a change during a fade carries on from where it is drawn.
TEST(CustomPageDotsControl, AHighlightMidFadeIsDrawnBetweenItsTwoValues) {
    CustomPageControl dots;
    CustomPageConfig config;
    config.dotCount = 3;
    config.inactiveColor = Qt::white;
    config.activeColor = Qt::blue;
    dots.setPageConfig(config);
    dots.resize(40, 8);
    // How much white is left at a dot's centre: 255 is the bare dot, 0 the full highlight.
    const auto white = [&](int dot) {
        QImage image(dots.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        dots.render(&image);
        return image.pixelColor(dot * 16 + 4, 4).red();
    };
    dots.setCurrentPage(0);
    EXPECT_EQ(white(0), 255) << "the fade starts from the bare dot";
    testLoop().advance(1);
    EXPECT_EQ(white(0), 0);

    dots.setCurrentPage(1);
    EXPECT_EQ(dots.highlightOpacity(1), 1);
    EXPECT_EQ(white(1), 255);
    testLoop().advance(0.5);
    const int halfIn = white(1);
    const int halfOut = white(0);
    EXPECT_GT(halfIn, 25);
    EXPECT_LT(halfIn, 230);
    EXPECT_GT(halfOut, 25);
    EXPECT_LT(halfOut, 230);

    // Back to the first page mid-fade: no jump, each dot turns round from where it is drawn.
    dots.setCurrentPage(0);
    EXPECT_EQ(white(0), halfOut);
    EXPECT_EQ(white(1), halfIn);
    testLoop().advance(1);
    EXPECT_EQ(white(0), 0);
    EXPECT_EQ(white(1), 255);
    EXPECT_EQ(white(2), 255);
}

} // namespace

namespace {

class VersionUpdateAlertPictures : public testing::Test {
protected:
    void TearDown() override { RemoteImageLoader::shared().setDiskCacheFolder({}); }
    static QColor centreOf(const VersionUpdateMessagePageView* page) {
        const QImage picture = page->imageView().pixmap().toImage();
        return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
    }
    ScratchFolder scratch;
};

// Each page shows its own picture, redrawn into the 658 x 300 area; a page without a usable address keeps its
// area empty and its texts.
TEST_F(VersionUpdateAlertPictures, EachPageShowsItsOwnPicture) {
    const std::string first = "https://127.0.0.1:1/whatsnew/first.png";
    const std::string second = "https://127.0.0.1:1/whatsnew/second.png";
    putPictureInDiskCache(scratch.path() / "images", first, QSize(1316, 600), Qt::magenta);
    putPictureInDiskCache(scratch.path() / "images", second, QSize(400, 400), Qt::cyan);
    auto withPicture = [](std::optional<std::string> address) {
        VersionUpdateMessagePopUpInfo info = page(std::nullopt);
        info.imgeUrl = std::move(address);
        return info;
    };
    VersionUpdateMessageAlertView alert;
    alert.setInfos(
        {withPicture(first), withPicture(second), withPicture("file:///etc/hosts"), withPicture(std::nullopt)});
    settleRemoteImage(first);
    settleRemoteImage(second);
    const auto& pages = alert.pages();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0]->imageView().pixmap().deviceIndependentSize(), QSizeF(658, 300));
    EXPECT_EQ(centreOf(pages[0]), QColor(Qt::magenta));
    EXPECT_EQ(centreOf(pages[1]), QColor(Qt::cyan));
    // A square picture fits the height and is centred: the sides stay clear.
    const QImage square = pages[1]->imageView().pixmap().toImage();
    EXPECT_EQ(square.pixelColor(5, 150).alpha(), 0);
    EXPECT_TRUE(pages[2]->imageView().pixmap().isNull());
    EXPECT_TRUE(pages[3]->imageView().pixmap().isNull());
    EXPECT_EQ(pages[3]->titleLabel().stringValue(), "Title");
}

TEST_F(VersionUpdateAlertPictures, APictureArrivingAfterTheSheetClosedIsDropped) {
    const std::string address = "https://127.0.0.1:1/whatsnew/late.png";
    putPictureInDiskCache(scratch.path() / "images", address, QSize(658, 300), Qt::yellow);
    {
        VersionUpdateMessageAlertView alert;
        VersionUpdateMessagePopUpInfo info = page(std::nullopt);
        info.imgeUrl = address;
        alert.setInfos({info});
    }
    settleRemoteImage(address);
    SUCCEED();
}

} // namespace
