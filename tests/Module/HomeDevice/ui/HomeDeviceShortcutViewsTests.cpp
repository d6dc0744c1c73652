// The shortcut grid, its cards and their pictures on Qt: placeholders, the offline mask, the press and pin
// handling on the manual clock, and the pictures, including one that arrives after the card moved on.

#include "Common/Tools/RemoteImageLoader.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationCell.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationIcon.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationView.h"
#include "tests/Module/HomeDevice/ui/HomeDeviceViewsFixture.h"
#include "tests/support/RemoteImageTestSupport.h"

#include <QScrollArea>
#include <QTest>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using Shows = HomeDeviceApplicationIcon::Shows;

namespace {

std::shared_ptr<ApplicationItemModel> app(const std::string& id) {
    auto a = std::make_shared<ApplicationItemModel>();
    a->dappId = id;
    a->name = "Game " + id;
    return a;
}

class ShortcutViewsTest : public HomeDeviceViewsTest {
protected:
    std::shared_ptr<HomeDeviceApplicationViewModel> row(std::shared_ptr<DeviceModel> shown,
                                                        std::vector<std::shared_ptr<ApplicationItemModel>> apps) {
        auto model = HomeDeviceApplicationViewModel::make(std::move(shown), std::move(apps));
        model->delegate = delegate;
        return model;
    }
    std::shared_ptr<HomeDeviceApplicationCellModel> cellFor(std::shared_ptr<DeviceModel> shown,
                                                            std::shared_ptr<ApplicationItemModel> application) {
        rowModel = row(std::move(shown), {std::move(application)});
        return rowModel->cellModel[0];
    }
    std::shared_ptr<HomeDeviceApplicationViewModel> rowModel;
};

TEST_F(ShortcutViewsTest, PlaceholdersBeforeADeviceAreMaskedAndDead) {
    std::vector<std::shared_ptr<ApplicationItemModel>> empty;
    for (int i = 0; i < 6; ++i) {
        empty.push_back(std::make_shared<ApplicationItemModel>());
        empty.back()->isLocalData = true;
    }
    auto model = row(nullptr, empty);
    HomeDeviceApplicationView grid;
    EXPECT_EQ(grid.numberOfItems(), 0u);
    grid.viewModel = model;
    grid.reloadData();
    ASSERT_EQ(grid.numberOfItems(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(grid.cell(i)->statusMaskShown());
        EXPECT_EQ(grid.cell(i)->wallpaper()->shows(), Shows::nothing);
    }
    // Six fill the 436 x 324 area exactly: nothing to scroll.
    EXPECT_EQ(grid.collectionContainer()->widget()->size(), QSize(436, 324));
    QTest::mousePress(grid.cell(0), Qt::LeftButton, {}, QPoint(50, 50));
    testLoop().advance(1);
    EXPECT_TRUE(delegate->actions.empty());

    // Four applications: two rows of two.
    const auto four = row(device(DeviceLocalStatus::online), {app("a"), app("b"), app("c"), app("d")});
    grid.viewModel = four;
    grid.reloadData();
    EXPECT_EQ(grid.numberOfItems(), 4u);
    EXPECT_EQ(grid.cell(3)->geometry().topLeft(), QPoint(224, 112));
    EXPECT_FALSE(grid.cell(0)->statusMaskShown());
}

TEST_F(ShortcutViewsTest, ACardPressStartsTheApplicationAfterTheDelayWhereverItIsReleased) {
    struct Case {
        DeviceLocalStatus status;
        HomeDeviceUserAction sent;
    };
    for (const auto& c :
         {Case{DeviceLocalStatus::online, HomeDeviceUserAction::startApp},
          Case{DeviceLocalStatus::hasConnectByOther, HomeDeviceUserAction::closeConnectByOtherAndOpenApp}}) {
        delegate->actions.clear();
        HomeDeviceApplicationCell cell;
        cell.configure(cellFor(device(c.status), app("x")));
        QTest::mousePress(&cell, Qt::LeftButton, {}, QPoint(100, 60));
        EXPECT_TRUE(cell.pressedLook());
        QTest::mouseRelease(&cell, Qt::LeftButton, {}, QPoint(-80, -80));
        testLoop().advance(0.29);
        EXPECT_TRUE(delegate->actions.empty());
        testLoop().advance(0.01);
        EXPECT_THAT(delegate->actions, ElementsAre(c.sent));
        EXPECT_EQ(delegate->applications.back()->dappId, "x");
    }
}

TEST_F(ShortcutViewsTest, APressOnThePinTogglesOnReleaseAnywhere) {
    auto pinned = app("p");
    pinned->pinedAt = 5;
    HomeDeviceApplicationCell cell;
    cell.configure(cellFor(device(DeviceLocalStatus::online), pinned));
    ASSERT_TRUE(cell.pinView()->isVisible() || !cell.pinView()->isHidden());
    QTest::mousePress(&cell, Qt::LeftButton, {}, cell.pinView()->geometry().center());
    EXPECT_TRUE(cell.isClickPin);
    EXPECT_TRUE(delegate->actions.empty());
    QTest::mouseRelease(&cell, Qt::LeftButton, {}, QPoint(400, 400));
    EXPECT_THAT(delegate->actions, ElementsAre(HomeDeviceUserAction::unPin));
    EXPECT_FALSE(cell.isClickPin);
    // No start: the press began on the badge.
    testLoop().advance(1);
    EXPECT_EQ(delegate->actions.size(), 1u);

    // Not pinned: the badge shows under the pointer and pins.
    HomeDeviceApplicationCell other;
    other.configure(cellFor(device(DeviceLocalStatus::online), app("q")));
    other.setHover(true, false);
    QTest::mousePress(&other, Qt::LeftButton, {}, other.pinView()->geometry().center());
    QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(-10, 300));
    EXPECT_EQ(delegate->actions.back(), HomeDeviceUserAction::onPin);
}

TEST_F(ShortcutViewsTest, TheTitleIsTheNameAndShowsOnlyUnderThePointer) {
    HomeDeviceApplicationCell cell;
    auto unnamed = app("u");
    unnamed->name.reset();
    cell.configure(cellFor(device(DeviceLocalStatus::online), unnamed));
    EXPECT_FALSE(cell.titleShown());
    EXPECT_EQ(cell.titleText(), QString());
    cell.configure(cellFor(device(DeviceLocalStatus::online), app("n")));
    cell.setHover(true, false);
    EXPECT_TRUE(cell.titleShown());
    EXPECT_EQ(cell.titleText(), QStringLiteral("Game n"));
    // beConnect leaves the mask as it was.
    cell.configure(cellFor(device(DeviceLocalStatus::offline), app("n")));
    EXPECT_TRUE(cell.statusMaskShown());
    cell.configure(cellFor(device(DeviceLocalStatus::beConnect), app("n")));
    EXPECT_TRUE(cell.statusMaskShown());
}

class IconTest : public ShortcutViewsTest {
protected:
    void TearDown() override {
        RemoteImageLoader::shared().setDiskCacheFolder({});
        ShortcutViewsTest::TearDown();
    }
    static void settle(const std::string& url) { settleRemoteImage(url); }
};

TEST_F(IconTest, PicturesByWhatTheApplicationNames) {
    HomeDeviceApplicationIcon icon;
    icon.resize(212, 100);
    // Neither address (empty texts count as none): the default icon.
    auto plain = app("plain");
    plain->coverUrl = "";
    plain->iconUrl = "";
    icon.update(plain);
    EXPECT_EQ(icon.shows(), Shows::defaultIcon);
    EXPECT_TRUE(testLoop().runUntil([&] { return !icon.iconBlurImage().isNull(); }));

    // A cover that cannot be loaded falls back to the default icon, not to the application's icon.
    auto both = app("both");
    both->coverUrl = "https://127.0.0.1:1/cover.jpg";
    both->iconUrl = "https://127.0.0.1:1/icon.jpg";
    icon.update(both);
    EXPECT_EQ(icon.shows(), Shows::nothing);
    settle(*both->coverUrl);
    EXPECT_EQ(icon.shows(), Shows::defaultIcon);
}

TEST_F(IconTest, ALatePictureIsDropped) {
    // The picture waits on disk, so the loader answers from a worker, after the card has moved on.
    const std::string url = "https://127.0.0.1:1/late-cover.jpg";
    putPictureInDiskCache(scratch.path() / "images", url, QSize(424, 200), Qt::magenta);

    HomeDeviceApplicationIcon icon;
    auto first = app("first");
    first->coverUrl = url;
    icon.update(first);
    auto second = app("second");
    icon.update(second);
    settle(url);
    EXPECT_EQ(icon.appModel(), second);
    EXPECT_EQ(icon.shows(), Shows::defaultIcon);
    EXPECT_TRUE(icon.coverImage().isNull());

    // The same picture for the application still shown is taken.
    icon.update(first);
    settle(url);
    EXPECT_EQ(icon.shows(), Shows::cover);
}

} // namespace
