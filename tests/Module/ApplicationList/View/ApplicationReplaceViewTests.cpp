// The pinned-application replace view on Qt: the six tiles, the pick and what confirm, cancel and close report,
// the subtitle, the tile borders and the pictures of the tiles.

#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Module/ApplicationList/View/ApplicationReplaceCell.h"
#include "Module/ApplicationList/View/ApplicationReplaceCellIcon.h"
#include "Module/ApplicationList/View/ApplicationReplaceView.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "tests/support/RemoteImageTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

using Application = ApplicationReplaceView::Application;
using Shows = ApplicationReplaceCellIcon::Shows;

namespace {

// Without a name the item is called after its id, so different ids also give different names. This
// matters because the tiles are marked by name. A name passed as empty text stays empty.
Application app(const std::string& id, std::optional<std::string> name = std::nullopt) {
    auto item = std::make_shared<ApplicationItemModel>();
    item->dappId = id;
    item->name = name.value_or("App " + id);
    item->pinedAt = 1;
    return item;
}

// Gives ids p0, p1 and so on, named "App p0", "App p1". All names differ, so a pick marks exactly
// one tile unless a test puts in equal names on purpose.
std::vector<Application> pinned(int count) {
    std::vector<Application> list;
    for (int i = 0; i < count; ++i)
        list.push_back(app("p" + std::to_string(i)));
    return list;
}

// Collects each report of the view as a pair: the application to pin, then the one it replaces. A
// null second value means that nothing was picked to make room.
class ReplaceViewTest : public testing::Test {
protected:
    void SetUp() override {
        view.resize(ApplicationReplaceView::kWidth, ApplicationReplaceView::kHeight);
        view.userAction = [this](const Application& application, const Application& replaced) {
            outcomes.emplace_back(application, replaced);
        };
        view.show();
    }
    // The image loader is shared by the whole process, so the cache folder set by a test is taken
    // back before the next one runs.
    void TearDown() override {
        RemoteImageLoader::shared().setDiskCacheFolder({});
        testLoop().drain();
    }
    // The tiles are asked for at each call, so the index refers to the latest update(). at()
    // throws for an index past the last tile instead of reading beyond the list.
    void clickTile(size_t index) {
        auto* tile = view.cells().at(index);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    }
    // Gives the marks in tile order, so that one comparison covers the tiles that must be unmarked
    // as well as the marked one.
    std::vector<bool> marks() const {
        std::vector<bool> result;
        for (auto* tile : view.cells())
            result.push_back(tile->isSelect());
        return result;
    }

    ApplicationReplaceView view;
    std::vector<std::pair<Application, Application>> outcomes;
    Application toPin = app("new", "Racer");
};

TEST_F(ReplaceViewTest, SixTilesFitWithoutScrollingAndConfirmReportsThePick) {
    const auto six = pinned(6);
    view.update(toPin, six);
    ASSERT_EQ(view.cells().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto* tile = view.cells()[i];
        EXPECT_EQ(tile->wallpaper()->appModel(), six[i]);
        EXPECT_EQ(tile->size(), QSize(156, 72));
        // Three tiles to a row with gaps of 8 give steps of 156 + 8 = 164 and 72 + 8 = 80. Tile 4
        // is in column 1 and row 1, at (164, 80).
        EXPECT_EQ(tile->pos(), QPoint(int(i % 3) * 164, int(i / 3) * 80));
    }
    // The button is disabled until a tile is picked and would ignore a mouse click, so the next
    // step calls the handler directly.
    EXPECT_FALSE(view.confirmButton()->isEnabled());

    // Confirm without a pick gives the application to pin and no partner.
    view.clickConfirmButton();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].first, toPin);
    EXPECT_EQ(outcomes[0].second, nullptr);

    clickTile(4);
    EXPECT_TRUE(view.confirmButton()->isEnabled());
    clickTile(1);
    // Tile 4 was picked first and tile 1 after it. A second pick replaces the first, so only tile
    // 1 may be marked.
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false, false, false, false}));
    QTest::mouseClick(view.confirmButton(), Qt::LeftButton, {}, view.confirmButton()->rect().center());
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].first, toPin);
    EXPECT_EQ(outcomes[1].second, six[1]);

    // The next opening starts with no pick; selections outside the list change nothing.
    view.update(toPin, pinned(5));
    EXPECT_EQ(view.cells().size(), 5u);
    EXPECT_FALSE(view.confirmButton()->isEnabled());
    EXPECT_EQ(view.userSelect(), nullptr);
    // Five tiles have the indexes 0 to 4, so 5 is the first one past the end. Neither it nor an
    // absent index may create a pick.
    view.selectItem(5);
    view.selectItem(std::nullopt);
    EXPECT_EQ(view.userSelect(), nullptr);
}

TEST_F(ReplaceViewTest, CancelAndCloseReportNoPartnerEvenAfterAPick) {
    view.update(toPin, pinned(6));
    // A tile is picked first, so the missing partner below is due to cancel and close and not to
    // there being no pick.
    clickTile(2);
    view.clickCancelButton();
    view.popTopBarDidClickClose();
    ASSERT_EQ(outcomes.size(), 2u);
    for (const auto& [application, replaced] : outcomes) {
        EXPECT_EQ(application, toPin);
        EXPECT_EQ(replaced, nullptr);
    }
    // Without a listener nothing happens.
    view.userAction = nullptr;
    view.clickConfirmButton();
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(ReplaceViewTest, TilesWithTheSameNameAreMarkedTogetherButTheClickedOneIsReported) {
    auto list = pinned(6);
    list[0] = app("twin-a", "Twin");
    list[3] = app("twin-b", "Twin");
    view.update(toPin, list);
    clickTile(3);
    // Marks go by name, so a click on tile 3 marks tile 0 too. The report must not look the pick
    // up by name, or it would give the first twin, list[0].
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false, true, false, false}));
    view.clickConfirmButton();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].second, list[3]);
}

TEST_F(ReplaceViewTest, TheSubtitlePicksOutTheFirstMentionOfTheName) {
    const auto nameColour = Colors::color_application_list_replace_subTitle_name.color();
    struct Case {
        std::optional<std::string> name;
        // Where the highlighted run starts in the filled format, -1 for none.
        int expectedAt;
    };
    // Filling the text with "%" as the name shows where a name is inserted. The expected position
    // is so derived from the text in use and survives a change of wording.
    const std::string format = Localizable::Application::selectReplacePinned("%");
    const int inserted = int(QString::fromStdString(format).indexOf('%'));
    const Case cases[] = {
        {std::string("Racer"), inserted},
        // "app" also appears in the format's own words, before the inserted name.
        {std::string("app"), int(QString::fromStdString(format).indexOf(QStringLiteral("app")))},
        {std::string(""), -1},
        {std::nullopt, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.value_or("<none>"));
        auto application = app("x");
        // Set after app(), which would turn a missing name into "App x". The case without a name
        // has to reach the view as missing.
        application->name = c.name;
        view.update(application, pinned(6));
        const auto text = view.subTitle()->attributedStringValue();
        EXPECT_EQ(text.string().toStdString(), Localizable::Application::selectReplacePinned(c.name.value_or("")));
        // The first character in the name colour marks the start of the run. If none has it the
        // value stays -1, as expected for an empty or missing name.
        int highlighted = -1;
        for (int i = 0; i < text.length(); ++i) {
            if (text.attributesAt(i).foregroundColor == nameColour) {
                highlighted = i;
                break;
            }
        }
        EXPECT_EQ(highlighted, c.expectedAt);
    }
    EXPECT_EQ(view.subTitleDes()->stringValue().toStdString(), Localizable::Application::replacePinnedTips());
}

TEST_F(ReplaceViewTest, ATileUnderThePointerShowsThePickedBorderAndReturnsToItsOwn) {
    view.update(toPin, pinned(6));
    clickTile(0);
    const QColor marked = Colors::color_application_list_replace_cancel_title.color();
    // Tile 0 is the picked one and tile 1 is not. Under the pointer both look alike; afterwards
    // tile 0 keeps its border of 2 in the marked colour, while tile 1 goes back to 1 in another
    // colour.
    for (size_t index : {size_t(0), size_t(1)}) {
        SCOPED_TRACE(index);
        auto* tile = view.cells()[index];
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(tile, &enter);
        EXPECT_EQ(tile->layer().borderColor, marked);
        EXPECT_EQ(tile->layer().borderWidth, 2);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(tile, &leave);
        EXPECT_EQ(tile->layer().borderWidth, tile->isSelect() ? 2 : 1);
        EXPECT_EQ(tile->layer().borderColor == marked, tile->isSelect());
    }
}

TEST_F(ReplaceViewTest, TilePicturesCoverBeforeIconAndFailuresAsTheyShould) {
    ScratchFolder scratch;
    const std::string good = "https://127.0.0.1:1/cover.png";
    // The picture is 312 x 144, twice the tile's 156 x 72. Only this address is in the cache, so
    // loading the other one fails.
    putPictureInDiskCache(scratch.path() / "images", good, QSize(312, 144), Qt::cyan);
    const std::string broken = "https://127.0.0.1:1/missing.png";

    struct Case {
        const char* label;
        std::optional<std::string> cover;
        std::optional<std::string> icon;
        Shows expected;
    };
    // A cover address rules out the icon even when the cover fails: the second case has a good
    // icon and still shows nothing. The default icon appears only when there is no cover address
    // and the icon fails.
    const Case cases[] = {
        {"cover and icon", good, good, Shows::cover},
        {"cover that fails", broken, good, Shows::nothing},
        {"neither", std::nullopt, std::nullopt, Shows::nothing},
        {"icon", std::nullopt, good, Shows::icon},
        {"icon that fails", std::nullopt, broken, Shows::defaultIcon},
    };
    ApplicationReplaceCellIcon picture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto application = app("pic");
        application->coverUrl = c.cover;
        application->iconUrl = c.icon;
        picture.update(application);
        // Pictures arrive later, so the state is polled. Qt's own events are processed in each
        // round too, since a loader's answer may be waiting there.
        ASSERT_TRUE(testLoop().runUntil([&] {
            QApplication::processEvents();
            return picture.shows() == c.expected;
        }));
    }
    // A cover that arrives after the tile moved on is dropped.
    auto withCover = app("late");
    withCover->coverUrl = good;
    picture.update(withCover);
    // The second update follows with no turn of the loop in between, so the answer for the cover
    // finds the tile already showing another application.
    picture.update(app("plain"));
    // Waits until the cover has been loaded, as the checks below would otherwise hold simply
    // because it had not come yet.
    settleRemoteImage(good);
    EXPECT_EQ(picture.shows(), Shows::nothing);
    EXPECT_TRUE(picture.wallpaperImage().isNull());
}

} // namespace
