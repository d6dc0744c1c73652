// The rows of the application list on Qt: the three looks of an application row, its clicks and more button, the
// icon it loads, and the go-to-desktop buttons of the tip and no-result rows.

#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/MyLabel.h"
#include "Module/ApplicationList/View/ApplictaionSearchCell.h"
#include "Module/ApplicationList/View/ApplictaionSearchEmptyCell.h"
#include "Module/ApplicationList/View/ApplictaionSearchTirpsCell.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/ApplicationList/View/RecordingListDelegate.h"
#include "tests/support/RemoteImageTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

using Status = ApplicationNormalCellStatus;
using Background = ApplictaionSearchCell::BackgroundState;

namespace {

// The asset name a row reports while it shows the default icon. The name is empty for a
// placeholder, and also once a loaded picture is shown.
const QString kDefaultIcon = QStringLiteral("home_device_app_default_icon");

// Leaves iconUrl unset, so a row for this item shows the default icon until a test gives it an
// address. An item counts as pinned when pinedAt is present.
std::shared_ptr<ApplicationItemModel> app(const std::string& name, bool pinned = false) {
    auto item = std::make_shared<ApplicationItemModel>();
    item->dappId = "id-" + name;
    item->name = name;
    if (pinned)
        item->pinedAt = 5;
    return item;
}

ApplictaionSearchCellModel row(std::shared_ptr<ApplicationItemModel> application, Status status) {
    ApplictaionSearchCellModel model;
    model.application = std::move(application);
    model.normalCellStatus = status;
    return model;
}

// The page is the cell's parent and destroys it, so `cell` is a plain pointer. The pointer helpers
// send their events to the cell's background panel, because that is where hover, press and release
// are handled.
class RowsTest : public testing::Test {
protected:
    void SetUp() override {
        page.resize(380, 600);
        cell = new ApplictaionSearchCell(&page);
        cell->delegate = &delegate;
        cell->setGeometry(0, 0, 380, ApplictaionSearchCell::kHeight);
        page.show();
    }
    // The loader is shared by the whole process, so a cache folder set by one test would still be
    // in use in the next. Draining then runs what the rows have left in the queue.
    void TearDown() override {
        RemoteImageLoader::shared().setDiskCacheFolder({});
        testLoop().drain();
    }
    // The three points are the local, window and global positions. The event is sent directly, so
    // the real pointer need not be over the row.
    void enter() {
        QEnterEvent event(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        QApplication::sendEvent(cell->background(), &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(cell->background(), &event);
    }
    // The default point (60, 26) lies inside the panel and off the more button, so a plain press()
    // and release() make a click on the row itself.
    void press(QPoint at = QPoint(60, 26)) { QTest::mousePress(cell->background(), Qt::LeftButton, {}, at); }
    void release(QPoint at = QPoint(60, 26)) { QTest::mouseRelease(cell->background(), Qt::LeftButton, {}, at); }

    QWidget page;
    ApplictaionSearchCell* cell = nullptr;
    RecordingListDelegate delegate;
};

TEST_F(RowsTest, EachLookShowsAndReactsAsItsStatusSays) {
    // `blocks` tells whether icon and name are drawn as plain blocks of colour, and `reacts`
    // whether hover, press and click have any effect. `icon` is the expected asset name, empty
    // where no picture may be shown.
    struct Case {
        const char* label;
        Status status;
        bool pinned;
        bool blocks;
        bool moreShown;
        bool moreEnabled;
        double alpha;
        bool reacts;
        QString icon;
    };
    const Case cases[] = {
        {"placeholder", Status::preload, false, true, false, true, 1.0, false, QString()},
        {"normal", Status::normal, false, false, true, true, 1.0, true, kDefaultIcon},
        {"normal pinned", Status::normal, true, false, true, true, 1.0, true, kDefaultIcon},
        {"disabled", Status::disable, false, false, true, false, 0.3, false, kDefaultIcon},
        {"disabled pinned", Status::disable, true, false, true, false, 0.3, false, kDefaultIcon},
    };
    const QColor& block = Colors::color_application_list_item_icon_bg.color();
    // One cell goes through all the cases, so each also checks that configure() clears the look
    // before it. The blocks of the placeholder, for example, must be gone in the normal row that
    // follows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        delegate.calls.clear();
        const auto item = app("Notes", c.pinned);
        cell->configure(row(item, c.status));

        EXPECT_EQ(cell->layer().backgroundColor, c.pinned
                                                     ? Colors::color_application_list_item_bg_pin_default.color()
                                                     : Colors::color_application_list_item_bg_unpin_defalut.color());
        // Comparing the equality with the flag checks both directions: the block colour must be
        // there for a placeholder and must be absent for the other looks.
        EXPECT_EQ(cell->appIcon()->layer().backgroundColor == block, c.blocks);
        EXPECT_EQ(cell->appName()->layer().backgroundColor == block, c.blocks);
        EXPECT_EQ(!cell->moreButton()->isHidden(), c.moreShown);
        EXPECT_EQ(cell->moreButton()->isEnabled(), c.moreEnabled);
        EXPECT_DOUBLE_EQ(cell->appIcon()->alphaValue(), c.alpha);
        EXPECT_DOUBLE_EQ(cell->appName()->alphaValue(), c.alpha);
        EXPECT_EQ(cell->iconAssetName(), c.icon);
        EXPECT_EQ(cell->appIcon()->image().isNull(), c.icon.isEmpty());
        EXPECT_EQ(cell->appName()->stringValue(), QStringLiteral("Notes"));

        // Pinned and unpinned rows have separate colours for the normal, hover and pressed states.
        // This picks the one that fits the case, so the checks below are written once for both.
        const auto family = [&](const ColorAsset& pin, const ColorAsset& unpin) {
            return c.pinned ? pin.color() : unpin.color();
        };
        const QColor normal = family(Colors::color_application_list_item_bg_pin_normal,
                                     Colors::color_application_list_item_bg_unpin_normal);
        const QColor hover = family(Colors::color_application_list_item_bg_pin_hover,
                                    Colors::color_application_list_item_bg_unpin_hover);
        const QColor pressed = family(Colors::color_application_list_item_bg_pin_click,
                                      Colors::color_application_list_item_bg_unpin_click);
        EXPECT_EQ(cell->background()->layer().backgroundColor, normal);
        enter();
        // A row that does not react must keep its normal colour through the whole sequence, so the
        // same steps serve as the negative check for placeholder and disabled rows.
        EXPECT_EQ(cell->background()->layer().backgroundColor, c.reacts ? hover : normal);
        press();
        EXPECT_EQ(cell->background()->layer().backgroundColor, c.reacts ? pressed : normal);
        release();
        leave();
        // A release recolours the panel only after a delay. Waiting it out here shows that the
        // panel ends normal once the pointer has left, and keeps a pending recolour from running
        // into the next case.
        testLoop().advance(ApplictaionSearchCell::kRecolourDelay);
        EXPECT_EQ(cell->background()->layer().backgroundColor, normal);
        // The click is acted on at the press, with the row's own item.
        ASSERT_EQ(delegate.calls.size(), c.reacts ? 1u : 0u);
        // calls[0] exists only for a row that reacts. The items are compared as shared pointers,
        // so the list must be given the very object the row was configured with, not an equal
        // copy.
        if (c.reacts) {
            EXPECT_EQ(delegate.calls[0].name, "clickApplication");
            EXPECT_EQ(delegate.calls[0].application, item);
        }
    }
}

TEST_F(RowsTest, TheMoreButtonHandsTheRowsItemAndItselfToTheList) {
    const auto item = app("Editor");
    cell->configure(row(item, Status::normal));
    QTest::mouseClick(cell->moreButton(), Qt::LeftButton, {}, cell->moreButton()->rect().center());
    // The list holds exactly one name, so this also shows that a click on the more button is not
    // taken for a click on the row.
    ASSERT_EQ(delegate.names(), std::vector<std::string>{"clickSettings"});
    EXPECT_EQ(delegate.calls[0].application, item);
    EXPECT_EQ(delegate.calls[0].sender, cell->moreButton());
    // Stays pressed while the menu is open.
    EXPECT_EQ(cell->moreButton()->buttonState(), Ruvane::MacButtonState::active);

    // The method is called directly because Qt gives a disabled button no clicks and a placeholder
    // hides its button. So it is clickMoreButton() itself that has to refuse these two states.
    for (auto status : {Status::disable, Status::preload}) {
        delegate.calls.clear();
        cell->configure(row(item, status));
        cell->clickMoreButton();
        EXPECT_TRUE(delegate.calls.empty());
    }
}

TEST_F(RowsTest, AReleaseRecoloursThePanelOnlyWhenItEndsInsideItAndOffTheMoreButton) {
    cell->configure(row(app("Chess"), Status::normal));
    // The button's geometry gives the position on the panel that release() needs. The press still
    // lands at (60, 26), so the pointer is pressed on the row and let go over the button.
    const QPoint onMore = cell->moreButton()->geometry().center();
    struct Case {
        const char* label;
        QPoint releaseAt;
        bool leaveBeforeDelay;
        Background expected;
    };
    // The release point and a later leave decide the result. Let go at (60, 26), the panel turns
    // to hover after the delay. Let go at x = -30, it is outside the panel, no recolour follows,
    // and the pressed look stays.
    const Case cases[] = {
        {"on the more button", onMore, false, Background::pressed},
        {"outside the panel", QPoint(-30, 26), false, Background::pressed},
        {"inside, pointer stays", QPoint(60, 26), false, Background::hover},
        {"inside, pointer leaves within the delay", QPoint(60, 26), true, Background::normal},
    };
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Two of the cases end with the panel still pressed, so each case configures the row anew
        // before it enters and presses.
        cell->configure(row(app("Chess"), Status::normal));
        enter();
        press();
        release(c.releaseAt);
        if (c.leaveBeforeDelay) {
            leave();
            // The delayed step looks at the last event only, not at the look it finds.
            cell->updateBackground(Background::pressed);
        }
        testLoop().advance(ApplictaionSearchCell::kRecolourDelay);
        EXPECT_EQ(cell->backgroundState(), c.expected);
    }
}

TEST_F(RowsTest, AnIconFailureShowsTheDefaultIconAndALateIconForAnotherAddressIsDropped) {
    // Without an HTTP client the loader answers "no picture" on the main queue.
    auto failing = app("Broken");
    failing->iconUrl = "https://127.0.0.1:1/broken.png";
    cell->configure(row(failing, Status::normal));
    // The address is recorded as soon as the load starts, before any answer. It tells which icon
    // the row is waiting for.
    EXPECT_EQ(cell->shownIconAddress(), "https://127.0.0.1:1/broken.png");
    // The answer comes through the queue, so the default icon is checked only after the queue has
    // run.
    testLoop().drain();
    EXPECT_EQ(cell->iconAssetName(), kDefaultIcon);

    // The icon waits on disk, so the loader answers from a worker, after the row was given another application.
    ScratchFolder scratch;
    const std::string url = "https://127.0.0.1:1/late-icon.png";
    // A single strong colour makes the picture easy to tell from the default icon by one pixel,
    // and 64 x 64 is twice the size at which the icon is shown, so the fitting can be checked as
    // well.
    putPictureInDiskCache(scratch.path() / "images", url, QSize(64, 64), Qt::magenta);
    auto withIcon = app("Painter");
    withIcon->iconUrl = url;
    cell->configure(row(withIcon, Status::normal));
    cell->configure(row(app("Plain"), Status::normal));
    // The load has to finish before the checks. Without the wait they would hold merely because
    // the picture had not arrived yet, and would say nothing about dropping it.
    settleRemoteImage(url);
    EXPECT_EQ(cell->iconAssetName(), kDefaultIcon);
    // Pixel (16, 16) lies in the middle of a 32 x 32 icon. The asset name alone would not show
    // that the picture itself was left untouched.
    EXPECT_NE(cell->appIcon()->image().toImage().pixelColor(16, 16), QColor(Qt::magenta));

    // The same icon for the application still shown is taken, fitted to the icon's size; a disabled row loads it too.
    cell->configure(row(withIcon, Status::disable));
    settleRemoteImage(url);
    // The asset name is cleared when a loaded picture takes the place of the default icon, so the
    // name and the picture cannot contradict each other.
    EXPECT_TRUE(cell->iconAssetName().isEmpty());
    EXPECT_EQ(cell->appIcon()->image().toImage().pixelColor(16, 16), QColor(Qt::magenta));
    // The size is compared in device-independent units, so the result is the same on screens with
    // a different scale: the 64 pixel picture must come out as 32 x 32.
    EXPECT_EQ(cell->appIcon()->image().deviceIndependentSize(), QSizeF(32, 32));
}

TEST_F(RowsTest, AnEmptyNameReplacesTheInitialText) {
    auto unnamed = app("");
    cell->configure(row(unnamed, Status::normal));
    EXPECT_TRUE(cell->appName()->stringValue().isEmpty());
    // A missing name is a different state from an empty one, as the name is optional. Both have to
    // end as empty text, and reading the missing value unchecked would fail here.
    unnamed->name.reset();
    cell->configure(row(unnamed, Status::normal));
    EXPECT_TRUE(cell->appName()->stringValue().isEmpty());
}

TEST(TipRowsTest, BothGoToDesktopButtonsReachTheList) {
    RecordingListDelegate delegate;
    ApplictaionSearchTirpsCell tips;
    ApplictaionSearchEmptyCell empty;
    tips.resize(380, ApplictaionSearchTirpsCell::kHeight);
    empty.resize(380, ApplictaionSearchEmptyCell::kHeight);
    tips.show();
    empty.show();

    // Without a list the buttons do nothing.
    tips.goToDestop();
    // Both methods are called directly while no delegate is set. The delegates are assigned only
    // afterwards, so the two entries checked below come from the mouse clicks.
    empty.goToDestop();
    tips.delegate = &delegate;
    empty.delegate = &delegate;
    for (Ruvane::MacButton* button : {tips.goToDesktopText(), empty.goToDestopText()})
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // Both rows record the same name, so it is the count that matters: two entries mean that each
    // button reached the list once.
    EXPECT_EQ(delegate.names(), (std::vector<std::string>{"goToDesktop", "goToDesktop"}));
    EXPECT_EQ(empty.goToDestopText()->width(), 100);
    EXPECT_GT(tips.goToDesktopText()->width(), 28);
}

TEST(TipRowsTest, AWrappedTipPushesTheButtonDownInsteadOfRunningUnderIt) {
    ApplictaionSearchTirpsCell tips;
    ApplictaionSearchEmptyCell empty;
    for (int width : {900, 380, 220}) {
        SCOPED_TRACE(width);
        tips.resize(width, ApplictaionSearchTirpsCell::kHeight);
        empty.resize(width, ApplictaionSearchEmptyCell::kHeight);
        // These rows are never shown, so the layout is asked for here. Without it the positions
        // read below could still belong to the previous width.
        tips.layoutSubtreeIfNeeded();
        empty.layoutSubtreeIfNeeded();
        EXPECT_GE(tips.goToDesktopText()->y(), 100);
        // bottom() is the last pixel row inside the text, so "greater than" means that the two
        // share no row. With a text ending at 120 the button may start at 121 at the earliest. The
        // bound of 100 is its resting place.
        EXPECT_GT(tips.goToDesktopText()->y(), tips.topTirpsText()->geometry().bottom());
        EXPECT_GE(empty.goToDestopText()->y(), 242);
        EXPECT_GT(empty.goToDestopText()->y(), empty.topTirpsText()->geometry().bottom());
    }
    // On one line the button keeps its place.
    tips.resize(900, ApplictaionSearchTirpsCell::kHeight);
    // The same row was 220 wide just before, so this also checks that a button pushed down by
    // wrapped text moves back up when the row gets wide again.
    tips.layoutSubtreeIfNeeded();
    EXPECT_EQ(tips.goToDesktopText()->y(), 100);
}

} // namespace
