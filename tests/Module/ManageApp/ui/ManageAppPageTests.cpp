// The manager sheet on Qt against a stand-in home and scripted saves: a drag through the table's own drag events
// reorders the list and Finish follows the change, foreign drops are refused, rows remove themselves, and the
// sheet closes with the page-closed event only when it should.

#include "Common/Storage/Network/APIProvider.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/MyLabel.h"
#include "Module/ManageApp/View/ManageAppTableView.h"
#include "Module/ManageApp/View/ManageAppTableViewCell.h"
#include "Module/ManageApp/ViewController/ManageAppViewController.h"
#include "Resources/ColorAsset.h"
#include "Ruvane/MacButton.h"
#include "tests/support/PendingReplies.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The page reaches the home through this interface. Only the events passed to
// `dismissPresentedPages` are recorded, because closing the sheet is what the tests look for; the
// listening and page calls do nothing, and `host` is kept so that a controller reference can be
// returned.
class FakeHome final : public SpiltHomeBaseDelegate {
public:
    void addListen(const std::shared_ptr<SpiltHomeBaseProtocol>&) override {}
    void removeListen(const SpiltHomeBaseProtocol*) override {}
    void showPage(const SwitchDeviceItemData&) override {}
    void dismissPresentedPages(const SpiltHomeEvent& event) override { events.push_back(event); }
    void handleViewModelCallback(SpiltHomeViewModelCallbackType) override {}
    void retryHomeConnection() override {}
    Ruvane::ViewController& presentingController() override { return *host; }

    std::shared_ptr<BaseViewController> host = std::make_shared<BaseViewController>();
    std::vector<SpiltHomeEvent> events;
};

// No picture address is set, so rows fall back to the default icon, which the hover test relies
// on.
std::shared_ptr<ApplicationItemModel> app(const std::string& id) {
    auto item = std::make_shared<ApplicationItemModel>();
    item->dappId = id;
    item->name = "App " + id;
    item->pinedAt = 1;
    return item;
}

QColor cardColor(const ManageAppTableViewCell& cell) {
    // A card without a background gives an invalid colour, which differs from the named colours
    // the tests expect.
    return cell.contentView()->layer().backgroundColor.value_or(QColor());
}

// Runs the real page inside a real window and replaces its two outside ends: saves go to `saves`
// as JSON text, and the platform drag goes to `runDrag`. A drag therefore travels from a mouse
// press through the table's own event handlers to the model and back into the cells.
class ManageAppPageTest : public testing::Test {
protected:
    void SetUp() override { open({app("a"), app("b"), app("c")}); }
    // Kept apart from `SetUp` so that a derived fixture can open the page with its own rows.
    void open(std::vector<std::shared_ptr<ApplicationItemModel>> apps) {
        auto device = std::make_shared<DeviceModel>();
        device->deviceID = "dev-1";
        page = std::make_shared<ManageAppViewController>(device, std::move(apps), [this](const API& target) {
            return saves.push(*APIProvider::buildRequest(target).body);
        });
        page->setSpiltHomeBaseVCDelegate(home);
        page->hadUpdateAppCallBack = [this] { ++updates; };
        window.resize(ManageAppViewController::kSize);
        page->view()->setParent(&window);
        window.show();
        // Running a real `QDrag` would block in a nested event loop until the user let go of the
        // mouse. The hook is called in its place and delivers the drag events itself.
        table()->execDrag = [this](QDrag& drag) { runDrag(drag); };
    }
    void TearDown() override {
        // Queued work runs while the page and its window still exist.
        testLoop().drain();
        // `window` is declared after `page`, so it is destroyed first, and a `QWidget` deletes its
        // children. Taking the view out leaves the page to deal with its own view.
        page->view()->setParent(nullptr);
    }

    [[nodiscard]] ManageAppTableView* table() const { return page->tableView(); }
    // What the model holds, as opposed to `shownNames`, which reads the labels in the cells. The
    // ids are dereferenced unchecked, so the items must have one.
    [[nodiscard]] std::vector<std::string> order() const {
        std::vector<std::string> ids;
        for (const auto& item : page->manageAppModel()->originalApps)
            ids.push_back(*item->dappId);
        return ids;
    }
    [[nodiscard]] std::vector<std::string> shownNames() const {
        std::vector<std::string> names;
        for (std::size_t row = 0; row < table()->rowCount(); ++row)
            names.push_back(table()->cellAt(row)->appNameLabel()->stringValue().toStdString());
        return names;
    }

    // Presses a row, pulls it past the drag distance and lets go at `dropY` in the table.
    void dragRow(std::size_t row, int dropY) {
        auto* cell = table()->cellAt(row);
        const QPoint grip(40, ManageAppTableViewCell::kHeight / 2);
        QTest::mousePress(cell, Qt::LeftButton, {}, grip);
        // Set before the move is sent, because the move starts the drag and `runDrag` reads this
        // value.
        dropAt = dropY;
        // Four pixels beyond Qt's own threshold, so the move counts as a drag and not as a shaky
        // click. The point is mapped into the table because the table receives the move, though
        // the cell received the press.
        const QPointF moved = cell->mapTo(table(), grip + QPoint(0, QApplication::startDragDistance() + 4));
        // A move has no button of its own; the left button is passed as held down, which is what
        // marks it as a drag.
        QMouseEvent move(QEvent::MouseMove, moved, table()->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(table(), &move);
        testLoop().drain();
    }
    // What the platform's drag would deliver to the table: enter, a move, the drop.
    void runDrag(QDrag& drag) {
        ++dragsRun;
        const QPointF at(100, dropAt);
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(table(), &enter);
        QDragMoveEvent over(at.toPoint(), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(table(), &over);
        // Read between the move and the drop, since the gap is back at -1 once the drag is over.
        indicatorDuringDrag = table()->dropRow();
        QDropEvent drop(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(table(), &drop);
        dropAccepted = drop.isAccepted();
    }
    void click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        testLoop().drain();
    }

    std::shared_ptr<FakeHome> home = std::make_shared<FakeHome>();
    std::shared_ptr<ManageAppViewController> page;
    Pending<DataResponse<ApplicationListResponse>> saves;
    QWidget window;
    int updates = 0;
    int dropAt = 0;
    int dragsRun = 0;
    // Starts at the table's resting value, so a drag that never ran cannot look like one that
    // showed a gap.
    int indicatorDuringDrag = -1;
    bool dropAccepted = false;
};

TEST_F(ManageAppPageTest, DraggingARowReordersAndFinishFollowsTheChange) {
    EXPECT_FALSE(page->finishButton()->isEnabled());
    // Let go below the last row: the gap after it.
    dragRow(0, 3 * ManageAppTableViewCell::kHeight - 2);
    EXPECT_EQ(dragsRun, 1);
    // The drop point is two pixels above the bottom edge of the third row, in its lower half, so
    // it counts as the gap after that row.
    EXPECT_EQ(indicatorDuringDrag, 3);
    EXPECT_TRUE(dropAccepted);
    EXPECT_EQ(order(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"App b", "App c", "App a"}));
    EXPECT_TRUE(page->finishButton()->isEnabled());
    // The drag's end put everything back to rest.
    EXPECT_EQ(table()->dropRow(), -1);
    for (const auto& item : page->manageAppModel()->originalApps)
        EXPECT_FALSE(item->isPressed);

    // Five pixels into the first row is its upper half, which means gap 0, and a goes back to the
    // top.
    dragRow(2, 5);
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "b", "c"}));
    // Finish goes off again because the order equals the starting one, although two drags took
    // place.
    EXPECT_FALSE(page->finishButton()->isEnabled());
}

TEST_F(ManageAppPageTest, OnlyTheTablesOwnDragIsTaken) {
    QMimeData foreign;
    // If this were taken, row 0 dropped at the last gap would give b, c, a. The unchanged order
    // below therefore shows a refusal and not a drop that happened to move nothing.
    foreign.setData("com.pelq.rowDrag", "0");
    const QPointF gap(100, 3 * ManageAppTableViewCell::kHeight - 2);
    QDragEnterEvent enter(gap.toPoint(), Qt::MoveAction, &foreign, Qt::LeftButton, {});
    QApplication::sendEvent(table(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(gap, Qt::MoveAction, &foreign, Qt::LeftButton, {});
    QApplication::sendEvent(table(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(page->finishButton()->isEnabled());

    // Inside a drag of the table, another object's data is still not the drag's.
    table()->execDrag = [&](QDrag&) {
        QDropEvent during(gap, Qt::MoveAction, &foreign, Qt::LeftButton, {});
        QApplication::sendEvent(table(), &during);
        dropAccepted = during.isAccepted();
    };
    // Preset to true so that the false below can only come from the hook having run and the drop
    // having been refused.
    dropAccepted = true;
    // The drop height is unused here, as the replaced hook aims at its own point.
    dragRow(0, 0);
    EXPECT_FALSE(dropAccepted);
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ManageAppPageTest, RemovingARowEnablesFinish) {
    QTest::mouseClick(table()->cellAt(1)->removeButton(), Qt::LeftButton);
    testLoop().drain();
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(page->finishButton()->isEnabled());
    // The model loses the row at once, but the cells are read only after the clock has moved on,
    // which leaves the table time to take its row away.
    testLoop().advance(1);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"App a", "App c"}));
}

TEST_F(ManageAppPageTest, RowsLightUpOnHoverAndPress) {
    auto* cell = table()->cellAt(0);
    // A reference into the list, good as long as the list itself is not changed, and this test
    // leaves it alone.
    const auto& item = page->manageAppModel()->originalApps[0];
    // Sent by hand, so the result does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(cell, &enter);
    EXPECT_EQ(cardColor(*cell), ColorAsset("Black_3").color());
    QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(40, 32));
    EXPECT_TRUE(item->isPressed);
    EXPECT_EQ(cardColor(*cell), ColorAsset("Black_6").color());
    // A pressed row keeps its look while the pointer stays.
    QApplication::sendEvent(cell, &enter);
    EXPECT_EQ(cardColor(*cell), ColorAsset("Black_6").color());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cell, &leave);
    // Leaving clears the pressed flag on the item, not just the colour, so a later redraw does not
    // light the row again.
    EXPECT_FALSE(item->isPressed);
    EXPECT_EQ(cardColor(*cell), ColorAsset("Black_2").color());
    // Without a picture address the row shows the default icon.
    EXPECT_EQ(cell->iconAssetName(), "home_device_app_default_icon");
}

TEST_F(ManageAppPageTest, FinishSavesAndClosesOnlyOnSuccess) {
    dragRow(0, 3 * ManageAppTableViewCell::kHeight - 2);
    click(page->finishButton());
    ASSERT_EQ(saves.arguments.size(), 1u);
    EXPECT_EQ(saves.arguments[0], R"({"dapp_ids":["b","c","a"],"device_id":"dev-1"})");
    // A failed save has to leave everything ready for another try: the message is shown, the sheet
    // stays, the owner is not told of an update, and the edited order and the button remain.
    saves.reject(Error("APIError", 500, "The service is busy"));
    EXPECT_TRUE(page->myToast().isShowingToast());
    EXPECT_TRUE(home->events.empty());
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(page->finishButton()->isEnabled());
    EXPECT_EQ(order(), (std::vector<std::string>{"b", "c", "a"}));

    click(page->finishButton());
    ASSERT_EQ(saves.arguments.size(), 2u);
    // The retry sends the same text, so the failure did not disturb the list.
    EXPECT_EQ(saves.arguments[1], saves.arguments[0]);
    saves.fulfill({});
    EXPECT_EQ(updates, 1);
    ASSERT_EQ(home->events.size(), 1u);
    EXPECT_EQ(home->events[0].code, SpiltHomeEvent::sheetClosing);
    // `std::any_cast` needs the exact stored type. The event must carry a pointer to the base
    // controller; a pointer to the derived page would throw here.
    EXPECT_EQ(std::any_cast<Ruvane::ViewController*>(home->events[0].value), page.get());
}

TEST_F(ManageAppPageTest, CancelClosesWithoutSaving) {
    // Makes a real change first, so that cancelling has something to discard.
    QTest::mouseClick(table()->cellAt(0)->removeButton(), Qt::LeftButton);
    click(page->cancelButton());
    EXPECT_TRUE(saves.arguments.empty());
    EXPECT_EQ(updates, 0);
    ASSERT_EQ(home->events.size(), 1u);
    EXPECT_EQ(home->events[0].code, SpiltHomeEvent::sheetClosing);
}

} // namespace

namespace {

// Twenty rows in a view that shows about seven: the sheet's own scroll area scrolls while a row is held near an edge.
class ManageAppLongListTest : public ManageAppPageTest {
protected:
    void SetUp() override {
        std::vector<std::shared_ptr<ApplicationItemModel>> apps;
        for (int i = 0; i < 20; ++i)
            apps.push_back(app(std::to_string(i)));
        // Hands over its own rows in place of the base fixture's three; the rest of the wiring is
        // shared.
        open(std::move(apps));
    }
    [[nodiscard]] int scrolled() const { return page->scrollContainerView()->verticalScrollBar()->value(); }
};

TEST_F(ManageAppLongListTest, HoldingARowNearTheTopScrollsUp) {
    page->scrollContainerView()->verticalScrollBar()->setValue(400);
    // A scroll bar clamps to its range, so getting 400 back proves that the rows are laid out and
    // long enough to scroll.
    ASSERT_EQ(scrolled(), 400);
    std::vector<int> positions;
    table()->execDrag = [&](QDrag& drag) {
        // 30 points below the top of the visible part.
        const QPoint near(100, scrolled() + 30);
        QDragEnterEvent enter(near, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(table(), &enter);
        QDragMoveEvent over(near, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(table(), &over);
        // The ticks have to pass inside the hook, because scrolling stops as soon as the drag
        // returns. No further move is sent, so the timer alone does the scrolling.
        for (int tick = 0; tick < 2; ++tick) {
            testLoop().advance(ManageAppViewModel::kScrollInterval);
            // The bar holds whole pixels: 400 − 27.05 = 372.95 is read as 373, and one more tick
            // brings it to 346.
            positions.push_back(scrolled());
        }
        // The speed comes from the last move and does not change while the rows slide under a
        // still pointer. At 30 points from the edge it is 1 + 9 × 0.7² = 5.41.
        EXPECT_NEAR(page->manageAppModel()->currentScrollSpeed(), 5.41, 1e-9);
    };
    dragRow(7, 0);
    // 27.05 points a tick, on whole pixels.
    EXPECT_EQ(positions, (std::vector<int>{373, 346}));
    // The hook sent no drop, so it was the end of the drag alone that stopped the timer.
    EXPECT_FALSE(page->manageAppModel()->isAutoScrolling());
    testLoop().advance(1);
    EXPECT_EQ(scrolled(), 346);
}

} // namespace
