// The pinned application list on Qt: the empty box, the grid with its plus tile, the manager button, the offline
// look, clicks that launch or open the add flow, and an icon that arrives after its tile moved on.

#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppListEmptyView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppListView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppStartSubCell.h"
#include "Module/NowDevice/View/SubViews/NowDeviceColor.h"
#include "Module/NowDevice/ViewModel/NowDeviceAppListModel.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/NowDevice/ControllingUi/RecordingCellDelegate.h"
#include "tests/support/RemoteImageTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using Model = NowDeviceAppListModel;

namespace {

std::shared_ptr<ApplicationItemModel> app(const std::string& id) {
    auto item = std::make_shared<ApplicationItemModel>();
    item->dappId = id;
    item->name = "App " + id;
    item->targetPath = "C:/" + id + ".exe";
    return item;
}

std::vector<std::shared_ptr<ApplicationItemModel>> apps(int count) {
    std::vector<std::shared_ptr<ApplicationItemModel>> list;
    for (int i = 0; i < count; ++i)
        list.push_back(app("d" + std::to_string(i)));
    return list;
}

class AppListViewsTest : public testing::Test {
protected:
    void SetUp() override {
        page.resize(680, 600);
        list = new NowDeviceAppListView(&page);
        list->delegate = delegate;
        list->setGeometry(0, 0, 680, 400);
        page.show();
    }
    void TearDown() override {
        RemoteImageLoader::shared().setDiskCacheFolder({});
        testLoop().drain();
    }
    static void click(QWidget* widget, QPoint press, QPoint release) {
        QTest::mousePress(widget, Qt::LeftButton, {}, press);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, release);
    }

    QWidget page;
    NowDeviceAppListView* list = nullptr;
    std::shared_ptr<RecordingCellDelegate> delegate = std::make_shared<RecordingCellDelegate>();
};

TEST_F(AppListViewsTest, WithoutApplicationsTheEmptyBoxOpensTheAddFlow) {
    list->update({}, false);
    EXPECT_FALSE(list->emptyView()->isHidden());
    EXPECT_TRUE(list->collectionView()->isHidden());
    EXPECT_TRUE(list->appManagerButton()->isHidden());
    EXPECT_EQ(list->dataSource(), std::vector{Model::localPlusModel()});

    auto* box = list->emptyView();
    const QPoint plus = box->containerView()->geometry().center();
    // Outside the plus: only the look changes.
    click(box, plus, QPoint(4, 4));
    EXPECT_EQ(box->currentState(), CustomViewState::normal);
    EXPECT_TRUE(delegate->calls.empty());
    click(box, plus, plus);
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"addApp"});

    // Offline the box is dimmed and deaf.
    list->update({}, true);
    EXPECT_EQ(box->addLabel()->textColor(), nowDeviceColor("Black_35"));
    EXPECT_DOUBLE_EQ(box->addIconView()->alphaValue(), 0.7);
    click(box, plus, plus);
    EXPECT_EQ(delegate->calls.size(), 1u);
}

TEST_F(AppListViewsTest, TilesLaunchTheirApplicationAndThePlusTileAsksForTheAddFlow) {
    list->update(apps(9), false);
    ASSERT_EQ(list->numberOfItems(), 10);
    EXPECT_TRUE(list->emptyView()->isHidden());
    EXPECT_FALSE(list->appManagerButton()->isHidden());
    EXPECT_TRUE(list->appManagerButton()->isEnabled());
    // Two rows need 268; in the page the minimum of 328 wins, outside a window 328 - 50.
    EXPECT_EQ(list->sizeHint().height(), 328);
    NowDeviceAppListView detached;
    detached.update(apps(9), false);
    EXPECT_EQ(detached.sizeHint().height(), 278);
    // Five to a row, the plus tile last.
    EXPECT_EQ(list->cell(5)->geometry().topLeft(), QPoint(0, 134));
    EXPECT_EQ(list->cell(9)->iconAssetName(), QStringLiteral("icon_device_plusapp"));
    EXPECT_EQ(list->cell(0)->iconAssetName(), QStringLiteral("home_device_app_default_icon"));
    EXPECT_EQ(list->cell(0)->appNameLabel()->stringValue(), QStringLiteral("App d0"));

    const QPoint middle(42, 50);
    click(list->cell(2), middle, middle);
    EXPECT_EQ(list->cell(2)->currentState(), CustomViewState::hover);
    click(list->cell(9), middle, middle);
    // Pressed, then released outside: nothing starts and the tile is back at rest.
    click(list->cell(3), middle, QPoint(200, 50));
    EXPECT_EQ(list->cell(3)->currentState(), CustomViewState::normal);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch:d2", "launch:localPlusModel"}));

    // An application missing its path cannot start.
    auto broken = app("broken");
    broken->targetPath.reset();
    list->update({broken}, false);
    click(list->cell(0), middle, middle);
    EXPECT_EQ(delegate->calls.size(), 2u);

    // A page that reloads the list at once, from inside the click, drops the clicked tile safely.
    list->update(apps(3), false);
    delegate->onCall = [&] { list->update({}, false); };
    click(list->cell(3), middle, middle);
    delegate->onCall = nullptr;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(delegate->calls.back(), "launch:localPlusModel");
    EXPECT_EQ(list->numberOfItems(), 1);

    // The manager gets the page's list, without the plus item.
    list->update(apps(4), false);
    QTest::mouseClick(list->appManagerButton(), Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(delegate->calls.back(), "manage:4");
}

TEST_F(AppListViewsTest, OfflineTheGridIsDimmedAndDeaf) {
    list->update(apps(2), true);
    EXPECT_FALSE(list->appManagerButton()->isEnabled());
    EXPECT_EQ(list->quickStartLabel()->textColor(), nowDeviceColor("Black_60"));
    for (int i = 0; i < list->numberOfItems(); ++i) {
        EXPECT_DOUBLE_EQ(list->cell(i)->iconAlpha(), 0.6);
        EXPECT_EQ(list->cell(i)->appNameLabel()->textColor(), nowDeviceColor("Black_35"));
    }
    click(list->cell(0), QPoint(42, 50), QPoint(42, 50));
    EXPECT_EQ(list->cell(0)->currentState(), CustomViewState::normal);
    EXPECT_TRUE(delegate->calls.empty());

    list->update(apps(2), false);
    EXPECT_EQ(list->quickStartLabel()->textColor(), nowDeviceColor("Black_90"));
    EXPECT_TRUE(list->appManagerButton()->isEnabled());
}

TEST_F(AppListViewsTest, ALateIconIsAppliedOnlyToTheTileStillShowingItsItem) {
    // The icon waits on disk, so the loader answers from a worker, after the tile was given another item.
    ScratchFolder scratch;
    const std::string url = "https://127.0.0.1:1/late-icon.png";
    putPictureInDiskCache(scratch.path() / "images", url, QSize(96, 96), Qt::magenta);
    const auto settle = [&] { settleRemoteImage(url); };

    NowDeviceAppStartSubCell tile;
    auto withIcon = app("icon");
    withIcon->iconUrl = url;
    tile.configure(withIcon, false);
    tile.configure(app("plain"), false);
    settle();
    EXPECT_EQ(tile.iconAssetName(), QStringLiteral("home_device_app_default_icon"));

    // The same icon for the item still shown is taken, redrawn to the icon's size.
    tile.configure(withIcon, false);
    settle();
    EXPECT_TRUE(tile.iconAssetName().isEmpty());
    EXPECT_EQ(tile.appIcon()->image().toImage().pixelColor(10, 10), QColor(Qt::magenta));
    EXPECT_EQ(tile.appIcon()->image().deviceIndependentSize(), QSizeF(48, 48));
}

TEST_F(AppListViewsTest, PictureOfTheGridAndTheEmptyBox) {
    QPalette white = page.palette();
    white.setColor(QPalette::Window, Qt::white);
    page.setPalette(white);
    page.setAutoFillBackground(true);
    list->update(apps(6), false);
    auto* empty = new NowDeviceAppListView(&page);
    empty->setGeometry(0, 330, 680, 220);
    empty->update({}, false);
    empty->show();
    const QImage picture = page.grab().toImage();
    // The empty box's dashed border is drawn.
    const QRect box =
        empty->emptyView()->geometry().translated(empty->emptyView()->parentWidget()->mapTo(&page, QPoint()));
    bool drawn = false;
    for (int x = box.center().x(); x < box.center().x() + 10; ++x)
        drawn = drawn || picture.pixelColor(x, box.top()) != QColor(Qt::white);
    EXPECT_TRUE(drawn);
    if (const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR")) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        picture.save(QString::fromLocal8Bit(folder) + QStringLiteral("/nowdevice-pinned-apps.png"));
    }
}

} // namespace

namespace {

// A one-line name starts as high as a two-line one: 8 below the icon.
TEST_F(AppListViewsTest, OneLineAndTwoLineNamesStartLevelUnderTheIcon) {
    auto shortName = app("s");
    shortName->name = "Camera";
    auto longName = app("l");
    longName->name = "Photo Editor Professional";
    list->update({shortName, longName}, false);
    ASSERT_GE(list->numberOfItems(), 2);
    auto* oneLine = list->cell(0)->appNameLabel();
    auto* twoLines = list->cell(1)->appNameLabel();
    ASSERT_LT(oneLine->heightForWidth(oneLine->width()), twoLines->heightForWidth(twoLines->width()));
    const auto textTop = [](CustomLabel* label) { return label->y() + label->textOrigin().y(); };
    const int iconBottom = list->cell(0)->appIcon()->geometry().bottom() + 1;
    EXPECT_NEAR(textTop(oneLine), iconBottom + 8, 1);
    EXPECT_NEAR(textTop(twoLines), iconBottom + 8, 1);
}

} // namespace
