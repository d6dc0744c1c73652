// The manager's model on the manual clock against a stand-in table: drops, removal, the change test the Finish
// button follows, the save request, and the scrolling while a row is dragged near an edge.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/APIProvider.h"
#include "Module/ManageApp/ViewModel/ManageAppDragMaths.h"
#include "Module/ManageApp/ViewModel/ManageAppViewModel.h"
#include "tests/support/PendingReplies.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Stands in for the on-screen table: it counts the calls the model makes and plays the part of the
// scroll view, so a test can set the offset and read back where the model left it.
class FakeTable final : public ManageAppTable {
public:
    void reloadData() override { ++reloads; }
    void removeRow(std::size_t row) override { removedRows.push_back(row); }
    // Returning no geometry is how a table outside a scroll view shows itself to the model. Inside
    // one, the same offset and the same height each fill two fields, so the visible part and the
    // scroll position cannot disagree here.
    [[nodiscard]] std::optional<ManageAppScrollGeometry> scrollGeometry() const override {
        if (!inScrollView)
            return std::nullopt;
        return ManageAppScrollGeometry{currentY, viewHeight, currentY, documentHeight, viewHeight};
    }
    // Takes the value as it comes, without clamping. A test that expects the offset to end at 1600
    // therefore checks the model's own limit, not the table's.
    void scrollToY(double y) override { currentY = y; }
    void clearDropTarget() override { ++dropTargetClears; }

    bool inScrollView = true;
    double currentY = 0;
    double viewHeight = 400;
    double documentHeight = 2000;
    int reloads = 0;
    int dropTargetClears = 0;
    std::vector<std::size_t> removedRows;
};

// Leaving out `dappId` gives the item its `id`, so this helper cannot build an item without one; a
// test that needs that resets the field afterwards.
std::shared_ptr<ApplicationItemModel> app(const std::string& id, std::optional<std::string> dappId = std::nullopt) {
    auto item = std::make_shared<ApplicationItemModel>();
    item->dappId = dappId ? dappId : std::optional<std::string>(id);
    item->name = "App " + id;
    item->iconUrl = "https://127.0.0.1/" + id + ".png";
    item->pinedAt = 1;
    return item;
}

std::shared_ptr<DeviceModel> device() {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = "dev-1";
    return d;
}

// Reads the working list, which drops and removals change, and shows an item without an id as a
// dash.
std::vector<std::string> names(const ManageAppViewModel& model) {
    std::vector<std::string> out;
    for (const auto& item : model.originalApps)
        out.push_back(item->dappId.value_or("-"));
    return out;
}

// The model gets a request function that records the body of the request it would send and hands
// back a promise the test settles through `replies`. Table calls land in `table` and finished
// edits in `adjustments`, so a test sees the three ways the model reaches outside.
class ManageAppModelTest : public testing::Test {
protected:
    void SetUp() override {
        // Building the real request turns the target into its JSON text, which lets the save tests
        // compare plain strings. The body is dereferenced unchecked, so this suits targets that
        // carry one.
        model = std::make_shared<ManageAppViewModel>(
            device(), ManageAppViewModel::Apps{app("a"), app("b"), app("c")},
            [this](const API& target) { return replies.push(*APIProvider::buildRequest(target).body); });
        model->tableView = &table;
        model->appAdjustFinishedCallback = [this] { ++adjustments; };
    }
    // The model was given the address of a fixture member. Clearing it here keeps a model that
    // something else still holds from reaching a table that is gone.
    void TearDown() override { model->tableView = nullptr; }

    // Drags the row at `source` and drops it above `row`.
    bool drag(std::size_t source, std::size_t row) {
        // The source row goes through the same text form a real drag carries. `row` is a gap
        // counted before the move, from 0 to the list's size, so 3 means after the last of three
        // items.
        return model->acceptDrop(ManageAppViewModel::writeRows({source}), row);
    }

    FakeTable table;
    Pending<DataResponse<ApplicationListResponse>> replies;
    std::shared_ptr<ManageAppViewModel> model;
    int adjustments = 0;
};

TEST_F(ManageAppModelTest, DropsMoveTheFirstDraggedRow) {
    struct Case {
        const char* name;
        std::optional<std::string> data;
        std::size_t row;
        bool accepted;
        std::vector<std::string> order;
    };
    // Taking out the dragged row shifts the gaps below it. Row 0 dropped at gap 3 lands at index 2
    // and gives b, c, a; row 1 dropped at gap 2 lands at index 1, where it began. Gap 4 does not
    // exist in a list of three and is refused.
    const std::vector<Case> cases = {
        {"first to the end", "0", 3, true, {"b", "c", "a"}},
        {"last to the top", "2", 0, true, {"c", "a", "b"}},
        {"middle to the end", "1", 3, true, {"a", "c", "b"}},
        {"above itself", "1", 1, true, {"a", "b", "c"}},
        {"above the row below it", "1", 2, true, {"a", "b", "c"}},
        {"only the first of several", "2,0", 0, true, {"c", "a", "b"}},
        {"no rows named", "", 1, true, {"a", "b", "c"}},
        {"no row data", std::nullopt, 1, false, {"a", "b", "c"}},
        {"unreadable data", "row two", 1, false, {"a", "b", "c"}},
        {"a row the list lacks", "3", 0, false, {"a", "b", "c"}},
        {"a drop past the end", "0", 4, false, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, since an accepted drop leaves the list reordered for the next
        // one.
        SetUp();
        EXPECT_EQ(model->acceptDrop(c.data, c.row), c.accepted);
        EXPECT_EQ(names(*model), c.order);
        // An accepted drop reloads and reports even when nothing moved; a refused one does neither.
        EXPECT_EQ(table.reloads, c.accepted ? 1 : 0);
        EXPECT_EQ(adjustments, c.accepted ? 1 : 0);
        // Assigning over the table resets its counters while its address stays the same, so the
        // model's pointer remains good.
        table = FakeTable();
        adjustments = 0;
    }
}

TEST_F(ManageAppModelTest, DraggingAwayAndBackLeavesNoChange) {
    EXPECT_FALSE(model->hasChanges());
    ASSERT_TRUE(drag(0, 3));
    // The parentheses are needed: braces do not stop the preprocessor from splitting macro
    // arguments at the commas.
    EXPECT_EQ(names(*model), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(model->originalApps[2]->dappId, "a");
    EXPECT_TRUE(model->hasChanges());
    ASSERT_TRUE(drag(2, 0));
    // The change test compares the list with its snapshot instead of remembering that an edit
    // happened, so a, b, c back in place counts as unchanged.
    EXPECT_FALSE(model->hasChanges());
    // The snapshot is a copy: the items handed in are what the working list holds, never the snapshot.
    EXPECT_NE(model->copyedApps()[0].get(), model->originalApps[0].get());
}

// Pin time, status and pressed state are left out of the comparison, while the name is part of it.
// The items are edited in place, so the rename is noticed because the snapshot holds its own
// copies.
TEST_F(ManageAppModelTest, ChangesThatDoNotShowLeaveNoChange) {
    model->originalApps[0]->pinedAt = 99;
    model->originalApps[1]->appStatus = 1;
    model->originalApps[2]->isPressed = true;
    EXPECT_FALSE(model->hasChanges());
    model->originalApps[2]->name = "Renamed";
    EXPECT_TRUE(model->hasChanges());
}

TEST_F(ManageAppModelTest, RemovalTakesOutThatVeryItem) {
    // Held by value on purpose. A reference into the list would name c once b is removed, and the
    // second removal below would take out the wrong item.
    const auto b = model->originalApps[1];
    // Same content, another object: not in the list.
    model->removeApp(b->copyModel());
    model->removeApp(nullptr);
    EXPECT_EQ(adjustments, 0);
    EXPECT_TRUE(table.removedRows.empty());

    model->removeApp(b);
    EXPECT_EQ(names(*model), (std::vector<std::string>{"a", "c"}));
    // The table is told the index the item had before it went, which is 1 for b.
    EXPECT_THAT(table.removedRows, ElementsAre(1u));
    EXPECT_EQ(adjustments, 1);
    EXPECT_TRUE(model->hasChanges());

    // The item is no longer in the list, so a repeated removal finds nothing and reports nothing.
    model->removeApp(b);
    EXPECT_EQ(adjustments, 1);
}

TEST_F(ManageAppModelTest, SaveSendsTheWorkingListInOrder) {
    struct Case {
        const char* name;
        ManageAppViewModel::Apps apps;
        std::string body;
    };
    auto noId = app("x");
    noId->dappId.reset();
    const std::vector<Case> cases = {
        {"reordered", {app("c"), app("a")}, R"({"dapp_ids":["c","a"],"device_id":"dev-1"})"},
        {"an item without an id", {app("a"), noId, app("b")}, R"({"dapp_ids":["a","","b"],"device_id":"dev-1"})"},
        {"every item removed", {}, R"({"dapp_ids":[],"device_id":"dev-1"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is set directly, which skips the table calls; the save reads whatever the
        // working list holds at that moment.
        model->originalApps = c.apps;
        model->updateIfAppManageChanged({}, {});
        // Reading the last element of an empty vector is undefined, so the test stops here if
        // nothing was sent.
        ASSERT_FALSE(replies.arguments.empty());
        // Requests pile up across the cases. If one case sent nothing, this would read the body
        // before it, and the comparison would still fail because the three bodies differ.
        EXPECT_EQ(replies.arguments.back(), c.body);
    }
    const auto target = APIProvider::buildRequest(API::batchPinApp("dev-1", {}));
    EXPECT_EQ(target.method, HTTPMethod::post);
    EXPECT_TRUE(target.url.ends_with("/api/v1/app/pin/of/device/dev-1"));
}

TEST_F(ManageAppModelTest, SaveReportsOnceEitherWay) {
    std::vector<std::string> events;
    // The observer is shared by the whole program and captures a local vector by reference, so it
    // has to be cleared before this test returns.
    StatisticsEvent::setReportObserver(
        [&events](std::string_view id, const std::vector<StatisticsParam>&) { events.emplace_back(id); });
    int successes = 0;
    std::vector<Error> failures;
    const auto save = [&] {
        model->updateIfAppManageChanged([&] { ++successes; }, [&](const Error& error) { failures.push_back(error); });
    };
    ASSERT_TRUE(drag(0, 3));
    save();
    replies.reject(Error("APIError", 500, "busy"));
    EXPECT_EQ(successes, 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].code(), 500);
    EXPECT_TRUE(events.empty());
    // Nothing was lost: the second try sends the same edited order.
    EXPECT_EQ(names(*model), (std::vector<std::string>{"b", "c", "a"}));
    save();
    ASSERT_EQ(replies.arguments.size(), 2u);
    EXPECT_EQ(replies.arguments[0], replies.arguments[1]);
    replies.fulfill({});
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures.size(), 1u);
    // One event after two saves: the failed try reported none.
    EXPECT_THAT(events, ElementsAre("app_list_edit_success"));
    StatisticsEvent::setReportObserver(nullptr);
}

TEST_F(ManageAppModelTest, PressedRowsResetWithOneReload) {
    // With no row pressed there is nothing to redraw, so the table is left alone.
    model->resetPressedCells();
    EXPECT_EQ(table.reloads, 0);
    model->originalApps[0]->isPressed = true;
    model->originalApps[2]->isPressed = true;
    // A selection change clears the pressed rows as well, with one reload for the two of them and
    // not one per row.
    model->tableViewSelectionDidChange();
    EXPECT_EQ(table.reloads, 1);
    for (const auto& item : model->originalApps)
        EXPECT_FALSE(item->isPressed);
}

TEST_F(ManageAppModelTest, DragNearAnEdgeScrollsOnTheClock) {
    struct Case {
        const char* name;
        double currentY;
        double documentHeight;
        // From the top of the visible part.
        double position;
        bool scrolls;
        double speed;
        double firstTickY;
    };
    // A 400-point view; 2000 points of rows scroll down to 1600.
    const std::vector<Case> cases = {
        {"30 below the top, scrolled down", 200, 2000, 30, true, 5.41, 200 - 27.05},
        {"at the very top", 200, 2000, 0, true, 10, 150},
        {"above the visible part", 200, 2000, -40, true, 10, 150},
        {"30 above the bottom", 200, 2000, 370, true, 5.41, 200 + 27.05},
        {"at the inner edge of the top zone", 200, 2000, 99.999, true, 1, 195},
        {"just outside the top zone", 200, 2000, 100, false, 0, 200},
        {"in the middle", 200, 2000, 200, false, 0, 200},
        {"top zone, already at the top", 0, 2000, 10, false, 0, 0},
        {"bottom zone, already at the bottom", 1600, 2000, 390, false, 0, 1600},
        {"short list, top zone", 0, 192, 10, false, 0, 0},
        {"short list, bottom zone", 0, 192, 390, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table.currentY = c.currentY;
        table.documentHeight = c.documentHeight;
        // The pointer is given in document coordinates, so the scroll offset is added to the
        // position within the view.
        model->validateDrop(c.currentY + c.position);
        EXPECT_EQ(model->isAutoScrolling(), c.scrolls);
        EXPECT_NEAR(model->currentScrollSpeed(), c.speed, 1e-3);
        testLoop().advance(ManageAppViewModel::kScrollInterval);
        EXPECT_NEAR(table.currentY, c.firstTickY, 1e-3);
        // Ends the drag so that the next case starts with no timer running.
        model->draggingSessionEnded();
        EXPECT_FALSE(model->isAutoScrolling());
    }
}

TEST_F(ManageAppModelTest, ScrollingStopsAtTheEnd) {
    table.currentY = 1580;
    // Ten points from the bottom edge gives a speed of 8.29, or 41.45 points a tick. From 1580
    // that would reach 1621.45, past the end, so the step is cut to 1600.
    model->validateDrop(1580 + 390);
    ASSERT_TRUE(model->isAutoScrolling());
    testLoop().advance(ManageAppViewModel::kScrollInterval);
    EXPECT_EQ(table.currentY, 1600);
    // The tick that reaches the end does not stop the timer. The following one finds no room left
    // and does.
    EXPECT_TRUE(model->isAutoScrolling());
    testLoop().advance(ManageAppViewModel::kScrollInterval);
    EXPECT_EQ(table.currentY, 1600);
    EXPECT_FALSE(model->isAutoScrolling());
    EXPECT_EQ(model->currentScrollSpeed(), 0);
    // Much more time passes to show that no timer was left behind.
    testLoop().advance(1);
    EXPECT_EQ(table.currentY, 1600);
}

TEST_F(ManageAppModelTest, EveryMoveRedecidesAndADropOrDragEndStops) {
    table.currentY = 800;
    model->validateDrop(800 + 10);
    testLoop().advance(ManageAppViewModel::kScrollInterval * 3);
    EXPECT_LT(table.currentY, 800);
    // The drag moved to the bottom zone: one timer, now going down.
    model->validateDrop(table.currentY + 395);
    const double turned = table.currentY;
    testLoop().advance(ManageAppViewModel::kScrollInterval);
    EXPECT_GT(table.currentY, turned);
    EXPECT_TRUE(drag(0, 3));
    EXPECT_FALSE(model->isAutoScrolling());
    const double dropped = table.currentY;
    // The offset holds after the drop, so the timer really ended and not just the flag.
    testLoop().advance(1);
    EXPECT_EQ(table.currentY, dropped);

    model->validateDrop(table.currentY + 5);
    model->originalApps[1]->isPressed = true;
    model->draggingSessionEnded();
    EXPECT_FALSE(model->isAutoScrolling());
    // This counts the whole test, so the drop above did not ask for a clear; the end of the drag
    // did.
    EXPECT_EQ(table.dropTargetClears, 1);
    EXPECT_FALSE(model->originalApps[1]->isPressed);

    // Without a scroll view nothing starts.
    table.inScrollView = false;
    model->validateDrop(5);
    EXPECT_FALSE(model->isAutoScrolling());
}

TEST(ManageAppDragData, RowsReadBackOrRefuse) {
    using ManageAppDragMaths::decodeRows;
    EXPECT_EQ(decodeRows(ManageAppDragMaths::encodeRows({2})), std::vector<std::size_t>{2});
    EXPECT_EQ(decodeRows("0,13"), (std::vector<std::size_t>{0, 13}));
    EXPECT_EQ(decodeRows(""), std::vector<std::size_t>{});
    // Signs, spaces, empty entries, other separators and a number too large for the row type
    // refuse the whole text, so a partly readable list is not used.
    for (const char* bad : {"-1", "1,", ",1", "1;2", "x", " 1", "99999999999999999999999"})
        EXPECT_FALSE(decodeRows(bad)) << bad;
}

TEST(ManageAppDragData, ATickAfterTheModelIsGoneDoesNothing) {
    FakeTable table;
    table.currentY = 300;
    // This request is never settled, as the test does not save. The model is built without the
    // fixture so that the local pointer can be its last owner.
    auto model = std::make_shared<ManageAppViewModel>(device(), ManageAppViewModel::Apps{app("a")}, [](const API&) {
        return Promise<DataResponse<ApplicationListResponse>>::pending().first;
    });
    model->tableView = &table;
    model->validateDrop(305);
    ASSERT_TRUE(model->isAutoScrolling());
    // The timer is still due when the model goes. If its callback kept the model alive, the offset
    // would move on the next tick.
    model.reset();
    testLoop().advance(1);
    EXPECT_EQ(table.currentY, 300);
}

} // namespace
