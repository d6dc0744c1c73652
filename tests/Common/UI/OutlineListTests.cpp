/*
 * Drives an outline list with a scripted page that is both its data source and its delegate.
 * During reloadData() the list asks the page for counts, heights and cells, and on selection it
 * reports back; the page logs row queries and reports as strings, so tests can compare their exact
 * order. Most tests change the page's fields, reload, and then read geometry, selection, colours
 * or those logs. Two tests go further and let the page reload or delete the list from inside a
 * report, so the list must survive its own callbacks. Animations are moved on with
 * testLoop().advance().
 */
#include "Common/UI/CustomOutlineScrollView.h"
#include "Ruvane/View.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Path = OutlineIndexPath;

// Sections of a given number of rows, 30 pt section rows and 20 pt rows; every row gets a cell unless listed.
struct Pages final : CustomOutlineScrollViewDataSource, CustomOutlineScrollViewDelegate {
    // Section 1 is empty on purpose: a section without rows can hold the selection itself, while
    // one with rows only reports being chosen.
    std::vector<int64_t> rows{2, 0, 3};
    std::vector<Path> withoutCell;
    // Holds only the height and cell queries, in the order they came; counts, insets and header
    // queries leave no entry.
    std::vector<std::string> asked;
    std::vector<std::string> told;
    // Answers isExpandOf() and is not written back when a test calls setSection(), so a later
    // reload would start from this set again.
    std::set<int64_t> expanded{0, 1, 2};
    std::optional<Ruvane::EdgeInsets> inset;
    std::optional<double> headerHeight;
    QWidget* header = nullptr;
    // Empty means the page gives no answer, which is a different case from answering false.
    std::optional<bool> shouldSelect;
    // Run after every report, as a page that reloads or closes the list from one would.
    std::function<void()> afterTold;

    std::optional<int64_t> numOfSection(CustomOutlineScrollView&) override { return int64_t(rows.size()); }
    // The index is not checked, so the list may only ask for sections below numOfSection(). A
    // negative count is passed on as it stands.
    std::optional<int64_t> rowOf(CustomOutlineScrollView&, int64_t s) override { return rows[size_t(s)]; }
    std::optional<double> heightOf(CustomOutlineScrollView&, int64_t) override { return 30.0; }
    std::optional<double> heightRowOf(CustomOutlineScrollView&, Path p) override {
        asked.push_back("height " + std::to_string(p.section) + "," + std::to_string(p.row));
        return 20.0;
    }
    std::optional<Ruvane::EdgeInsets> sectionContentInset(CustomOutlineScrollView&, int64_t) override { return inset; }
    CustomOutlineCellView* rowCellViewOf(CustomOutlineScrollView&, Path p) override {
        // Logged before the lookup, so a row without a cell still leaves its entry.
        asked.push_back("cell " + std::to_string(p.section) + "," + std::to_string(p.row));
        if (std::find(withoutCell.begin(), withoutCell.end(), p) != withoutCell.end())
            return nullptr;
        // Every query makes a new cell. Its four state colours all differ, so
        // shownBackgroundColor() alone tells a test which state was painted.
        auto* cell = new CustomOutlineCellView;
        cell->normalBackgroundColor = QColor(Qt::white);
        cell->hoverBackgroundColor = QColor(Qt::lightGray);
        cell->pressedBackgroundColor = QColor(Qt::darkGray);
        cell->selectBackgroundColor = QColor(Qt::blue);
        return cell;
    }
    std::optional<double> heightOfHeaderView(CustomOutlineScrollView&) override { return headerHeight; }
    QWidget* headerView(CustomOutlineScrollView&) override { return header; }

    std::optional<bool> isExpandOf(CustomOutlineScrollView&, int64_t s) override { return expanded.count(s) > 0; }
    std::optional<bool> shouldBeSelectedOf(CustomOutlineScrollView&, int64_t) override { return shouldSelect; }
    void didSelectSectinViewOf(CustomOutlineScrollView&, int64_t s) override {
        // The entry is written before the hook runs, because the hook may delete the list. Nothing
        // after it touches the list, and the other three reports keep the same order.
        told.push_back("select s" + std::to_string(s));
        if (afterTold)
            afterTold();
    }
    void unSelectSectinViewOf(CustomOutlineScrollView&, int64_t s) override {
        told.push_back("unselect s" + std::to_string(s));
        if (afterTold)
            afterTold();
    }
    void didSelectCellViewOf(CustomOutlineScrollView&, Path p) override {
        told.push_back("select " + std::to_string(p.section) + "," + std::to_string(p.row));
        if (afterTold)
            afterTold();
    }
    void unSelectCellViewOf(CustomOutlineScrollView&, Path p) override {
        told.push_back("unselect " + std::to_string(p.section) + "," + std::to_string(p.row));
        if (afterTold)
            afterTold();
    }
};

// The page is declared before the list and so is destroyed after it, which keeps the list's source
// and delegate pointers valid to the end. The constructor loads nothing: a test sets up the page
// first and then calls reloadData().
struct List : testing::Test {
    Pages pages;
    CustomOutlineScrollView list;
    List() {
        list.resize(300, 400);
        list.show();
        list.dataSource = &pages;
        list.delegate = &pages;
    }
    // Look cells up again after a reload, since the reload lets go of the old views. The result is
    // null for a row without a cell.
    CustomOutlineBaseCellView* cell(int64_t s, int64_t r) { return list.cellView({s, r}); }
    CustomOutlineSectionView* section(size_t s) { return list.sectionViews().at(s); }
};

void mouse(QWidget* w, QEvent::Type type) {
    // On release the left button is still the one that caused the event, but it is no longer held,
    // so the buttons state is empty. The event goes straight to the widget, without hit testing.
    QMouseEvent e(type, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(OutlineList, WithoutADataSourceThereIsOneEmptySection) {
    CustomOutlineScrollView list;
    list.resize(200, 200);
    list.reloadData();
    ASSERT_EQ(list.sectionViews().size(), 1u);
    EXPECT_EQ(list.sectionViews()[0]->height(), 0);
    ASSERT_EQ(list.setcionContainerViews().size(), 1u);
    EXPECT_EQ(list.setcionContainerViews()[0]->height(), 0);
    EXPECT_EQ(list.headerView(), nullptr);
    EXPECT_EQ(list.documentHeight(), 0);
}

TEST_F(List, TheDocumentStacksSectionRowsAndContainers) {
    list.reloadData();
    EXPECT_EQ(list.documentHeight(), 3 * 30 + 40 + 0 + 60);
    // Section 0 takes 30 for its own row and 40 for its two rows, so section 1 starts at 70. Its
    // container is empty, so section 2 starts at 100 and that section's container at 130.
    EXPECT_EQ(section(1)->geometry(), QRect(0, 70, 300, 30));
    EXPECT_EQ(list.setcionContainerViews()[2]->geometry(), QRect(0, 130, 300, 60));
    // Cell positions are relative to their container, so the first row of any section without
    // insets is at 0.
    EXPECT_EQ(cell(2, 0)->geometry(), QRect(0, 0, 300, 20));
    EXPECT_EQ(cell(2, 2)->geometry(), QRect(0, 40, 300, 20));
    // Row -1 stands for the section itself, which is no cell.
    EXPECT_EQ(list.cellView({2, -1}), nullptr);
}

TEST_F(List, RowsAreAskedFromTheLastToTheFirstAndAMissingCellStillCounts) {
    pages.rows = {3};
    pages.withoutCell = {{0, 1}};
    list.reloadData();
    EXPECT_EQ(pages.asked,
              (std::vector<std::string>{"height 0,2", "cell 0,2", "height 0,1", "cell 0,1", "height 0,0", "cell 0,0"}));
    // The row without a cell keeps its 20 points: 3 * 20 = 60.
    EXPECT_EQ(list.setcionContainerViews()[0]->originalHeight, 60);
    EXPECT_EQ(cell(0, 1), nullptr);
    EXPECT_EQ(cell(0, 0)->geometry().top(), 0);
}

TEST_F(List, AnEmptySectionWithInsetsIsTheInsetsHigh) {
    pages.rows = {0};
    pages.inset = Ruvane::EdgeInsets{4, 0, 6, 0};
    list.reloadData();
    // The first and third insets are the vertical ones: 4 + 6 = 10 with no rows between them.
    EXPECT_EQ(list.setcionContainerViews()[0]->originalHeight, 10);
    EXPECT_EQ(list.setcionContainerViews()[0]->height(), 10);
}

TEST_F(List, CollapsedSectionsAreZeroHighUntilExpanded) {
    pages.expanded = {};
    list.reloadData();
    EXPECT_EQ(list.setcionContainerViews()[0]->height(), 0);
    // The three section rows stay visible at 30 each, and the collapsed containers add nothing.
    EXPECT_EQ(list.documentHeight(), 90);
    list.setSection(0, true, false);
    EXPECT_EQ(list.setcionContainerViews()[0]->height(), 40);
    list.setSection(2, true, true);
    // Halfway through, only the bounds are checked, so the shape of the animation curve is left
    // open. After 0.3 in all the full 60 must be reached.
    testLoop().advance(0.15);
    EXPECT_GT(list.setcionContainerViews()[2]->height(), 0);
    EXPECT_LT(list.setcionContainerViews()[2]->height(), 60);
    testLoop().advance(0.15);
    EXPECT_EQ(list.setcionContainerViews()[2]->height(), 60);
    // The rows slide up and are clipped while the container is short.
    list.setSection(2, false, false);
    // The rows are placed from the container's bottom edge: row 2 normally starts at 40, and at
    // zero height everything has moved up by 60, giving -20.
    EXPECT_EQ(cell(2, 2)->geometry().top(), -20);
    // Neither section exists, and the calls must simply return.
    list.setSection(7, true, false);
    list.setSection(-1, true, false);
}

TEST_F(List, SelectingARowClearsEveryOtherSelection) {
    list.reloadData();
    // With false as the last argument nothing is reported, which is why "select s1" is absent from
    // the log below.
    list.select({1, -1}, false);
    EXPECT_TRUE(section(1)->isSelected());
    list.select({0, 1}, true);
    EXPECT_TRUE(cell(0, 1)->isSelected());
    EXPECT_FALSE(section(1)->isSelected());
    EXPECT_EQ(pages.told, (std::vector<std::string>{"select 0,1", "unselect s1"}));

    pages.told.clear();
    // Choosing the selected row again reports it again, with no unselect since nothing else was
    // selected.
    list.select({0, 1}, true);
    EXPECT_EQ(pages.told, (std::vector<std::string>{"select 0,1"}));
    pages.told.clear();
    list.select({2, 0}, false);
    EXPECT_TRUE(pages.told.empty());
    EXPECT_FALSE(cell(0, 1)->isSelected());
}

TEST_F(List, ASectionWithRowsIsNeverSelectedButIsReported) {
    list.reloadData();
    list.select({2, 1}, false);
    // Section 0 has rows, so the choice is reported but the selection stays on row 2,1. Section 1,
    // chosen further down, has none and takes the selection over.
    list.select({0, -1}, true);
    EXPECT_FALSE(section(0)->isSelected());
    EXPECT_TRUE(cell(2, 1)->isSelected());
    EXPECT_EQ(pages.told, (std::vector<std::string>{"select s0"}));

    pages.told.clear();
    list.select({1, -1}, true);
    EXPECT_TRUE(section(1)->isSelected());
    EXPECT_FALSE(cell(2, 1)->isSelected());
    EXPECT_EQ(pages.told, (std::vector<std::string>{"select s1", "unselect 2,1"}));
}

TEST_F(List, ADelegateMayReloadTheListFromAnyReport) {
    // Each case: what is selected first, what is selected then; the page reloads the list at every report.
    struct Case {
        Path before;
        Path target;
        std::vector<std::string> told;
    };
    // The order of the reports is part of the contract. Between two rows it follows their place in
    // the list, so going from 0,0 to 2,1 tells the unselect first, while going from 0,1 to 0,0
    // tells the select first. Between a row and a section the new selection comes first.
    const Case cases[] = {
        {{0, 0}, {2, 1}, {"unselect 0,0", "select 2,1"}},
        {{0, 1}, {0, 0}, {"select 0,0", "unselect 0,1"}},
        {{2, 2}, {1, -1}, {"select s1", "unselect 2,2"}},
        {{1, -1}, {0, 1}, {"select 0,1", "unselect s1"}},
    };
    for (const auto& c : cases) {
        // The hook stays off while the starting selection is made, so only the second select()
        // runs with reloads in the middle of it. The second report must still come although the
        // first one replaced the views.
        pages.afterTold = nullptr;
        list.reloadData();
        list.select(c.before, false);
        pages.told.clear();
        pages.afterTold = [this] { list.reloadData(); };
        list.select(c.target, true);
        EXPECT_EQ(pages.told, c.told) << c.target.section << "," << c.target.row;
        // The views a reload let go of are gone once the loop turns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    pages.afterTold = nullptr;
}

TEST_F(List, ADelegateMayCloseTheListFromAReport) {
    // Allocated on its own so that the hook can delete it; the fixture's list is a member and must
    // not be. The hook also clears the pointer, so a second report would delete null and show up
    // as an extra entry in the log.
    auto* closing = new CustomOutlineScrollView;
    closing->dataSource = &pages;
    closing->delegate = &pages;
    closing->reloadData();
    closing->select({1, -1}, false);
    QPointer<CustomOutlineScrollView> alive(closing);
    pages.afterTold = [&closing] {
        delete closing;
        closing = nullptr;
    };
    pages.told.clear();
    alive->select({2, 0}, true);
    EXPECT_FALSE(alive);
    // Nothing more is walked or told once the list is gone: not even the section it would unselect.
    EXPECT_EQ(pages.told, std::vector<std::string>{"select 2,0"});
    // The hook refers to a local variable, so it must not outlive this test body.
    pages.afterTold = nullptr;
}

TEST_F(List, ASelectedCellKeepsItsColourAndHoverCanBeTurnedOff) {
    list.reloadData();
    auto* c = cell(0, 0);
    list.select({0, 0}, false);
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    // Hover events go to the content view, while the mouse presses below go to the cell itself.
    QApplication::sendEvent(c->contentView(), &enter);
    EXPECT_EQ(c->shownBackgroundColor(), QColor(Qt::blue));
    QApplication::sendEvent(c->contentView(), &leave);
    EXPECT_EQ(c->shownBackgroundColor(), QColor(Qt::blue));

    auto* quiet = cell(0, 1);
    quiet->isHoverEnable = false;
    QApplication::sendEvent(quiet->contentView(), &enter);
    EXPECT_EQ(quiet->shownBackgroundColor(), QColor(Qt::white));
    // The press alone selects the row, and the release only changes the colour from pressed to
    // selected. Selecting this row also clears the first one.
    mouse(quiet, QEvent::MouseButtonPress);
    // Selected by the click, then painted pressed whatever the hover switch says.
    EXPECT_EQ(quiet->shownBackgroundColor(), QColor(Qt::darkGray));
    mouse(quiet, QEvent::MouseButtonRelease);
    EXPECT_EQ(quiet->shownBackgroundColor(), QColor(Qt::blue));
    EXPECT_TRUE(quiet->isSelected());
    EXPECT_FALSE(c->isSelected());
}

TEST_F(List, ASectionTheDelegateRefusesIsSelectedWithoutClickColours) {
    pages.rows = {0, 0};
    // Refusing does not stop the selection or its report; it only keeps the pressed colour from
    // being painted.
    pages.shouldSelect = false;
    list.reloadData();
    // Colours are set after the reload because they belong to the view it has just built.
    section(1)->selectBackgroundColor = QColor(Qt::blue);
    section(1)->pressedBackgroundColor = QColor(Qt::red);
    mouse(section(1), QEvent::MouseButtonPress);
    EXPECT_TRUE(section(1)->isSelected());
    EXPECT_EQ(pages.told, (std::vector<std::string>{"select s1"}));
    // The repaint on selection shows the selection colour; the press colour never comes.
    EXPECT_EQ(section(1)->shownBackgroundColor(), QColor(Qt::blue));
    mouse(section(1), QEvent::MouseButtonRelease);
    EXPECT_EQ(section(1)->shownBackgroundColor(), QColor(Qt::blue));
}

TEST_F(List, AHeaderHeightWithoutAViewLeavesABandUnderSectionZero) {
    pages.headerHeight = 30;
    list.reloadData();
    EXPECT_EQ(list.headerContainerView()->geometry(), QRect(0, 0, 300, 30));
    EXPECT_EQ(section(0)->y(), 0);

    auto* header = new QWidget;
    pages.header = header;
    // Replaces the header alone without moving the sections. Only the full reload that follows
    // puts section 0 below the header, at 30.
    list.reloadHeader(false);
    EXPECT_EQ(list.headerView(), header);
    // Section zero stays where the last build put it.
    EXPECT_EQ(section(0)->y(), 0);
    list.reloadData();
    EXPECT_EQ(section(0)->y(), 30);
    EXPECT_EQ(header->geometry(), QRect(0, 0, 300, 30));
}

TEST_F(List, NegativeRowCountsAreEmptySections) {
    pages.rows = {-4};
    list.reloadData();
    // A count of -4 is taken as no rows, not as a height of -80.
    EXPECT_EQ(list.setcionContainerViews()[0]->originalHeight, 0);
    EXPECT_TRUE(list.rowCells().empty());
}

namespace {

// A list longer than its area scrolls under a scroller that lies over the rows: they keep the area's whole width.
TEST_F(List, RowsKeepTheWholeWidthWhileTheListScrolls) {
    // Forty rows of 20 and a section row of 30 come to 830, well over the list's height of 400.
    pages.rows = {40};
    list.reloadData();
    QApplication::processEvents();
    // Without a scroll range the width checks below would pass for the wrong reason.
    ASSERT_GT(list.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list.viewport()->width(), list.width());
    ASSERT_NE(cell(0, 0), nullptr);
    EXPECT_EQ(cell(0, 0)->width(), list.width());
}

// The wheel under a still pointer scrolls other rows under it: the hover look goes to the row under the pointer now,
// and leaves the row that scrolled away, without the pointer crossing either.
TEST_F(List, TheHoverFollowsTheRowsAWheelScrollsUnderAStillPointer) {
    pages.rows = {40};
    list.reloadData();
    QApplication::setActiveWindow(&list);
    QApplication::processEvents();
    ASSERT_GT(list.verticalScrollBar()->maximum(), 0);
    const auto rowUnderPointer = [] {
        // The widget under the pointer may be a child deep inside a row, so the search climbs its
        // parents until it meets a cell, and gives null when there is none.
        for (QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget())
            if (auto* row = dynamic_cast<CustomOutlineCellView*>(w))
                return row;
        return static_cast<CustomOutlineCellView*>(nullptr);
    };
    auto* first = cell(0, 2);
    QCursor::setPos(first->contentView()->mapToGlobal(first->contentView()->rect().center()));
    QApplication::processEvents();
    ASSERT_EQ(rowUnderPointer(), first);
    // Sent by hand so that the starting hover look does not depend on the platform delivering an
    // enter event for the moved cursor.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(first->contentView(), &enter);
    ASSERT_EQ(first->shownBackgroundColor(), QColor(Qt::lightGray));

    const QPointF at = list.viewport()->mapFromGlobal(QPointF(QCursor::pos()));
    // An angle delta of -120 is one wheel notch towards the end of the list.
    QWheelEvent wheel(at, QPointF(QCursor::pos()), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &wheel);
    QApplication::processEvents();
    auto* now = rowUnderPointer();
    ASSERT_NE(now, nullptr);
    ASSERT_NE(now, first) << "the wheel scrolled nothing";
    EXPECT_EQ(now->shownBackgroundColor(), QColor(Qt::lightGray));
    // The test sends this row no leave event, so its resting colour has to come from the list's
    // handling of the scroll.
    EXPECT_EQ(first->shownBackgroundColor(), QColor(Qt::white));
}

} // namespace
