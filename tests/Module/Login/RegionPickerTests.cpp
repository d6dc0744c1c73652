/*
 * Exercises the region picker on a real navigation stack, from a region file written to a scratch
 * folder up to the rows, headers and highlights on screen. The fixture puts a plain root page
 * below the picker, so closing the picker can be seen as a return to that root. Searches set the
 * field's text and then call the change handler, and choices are read back from LoginManager.
 * Separate tests check the text frames of the field cells and which first page each product line
 * gets.
 */
#include "Common/UI/CustomLabel.h"
#include "Module/Login/BrenvikOversea/Controller/BrenvikOverseaLoginViewController.h"
#include "Module/Login/National/Controller/LoginViewController.h"
#include "Module/Login/National/Controller/RegionSelectViewController.h"
#include "Module/Login/National/View/Login/LoginTextFieldCell.h"
#include "Module/Login/National/View/RegionSelect/RegionSearchTextField.h"
#include "Module/Login/National/View/RegionSelect/RegionSearchTextFieldCell.h"
#include "Module/Login/National/View/RegionSelect/RegionSelectCollectionViewCell.h"
#include "Module/Login/National/ViewModel/RegionSelectViewModel.h"
#include "Module/Login/SignInRootPage.h"
#include "Module/Login/Velkor/Controller/VelkorLoginViewController.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/Login/LoginTestFixture.h"
#include "tests/Module/Login/SignInPageSupport.h"

#include <QScrollArea>
#include <QScrollBar>
#include <gmock/gmock.h>

using namespace signin;

namespace {

// One hot region and three in total give four rows, because a hot region is listed in both
// sections. Sorted by first_pinyin (M, T, Z) the full list reads 1, 886, 86, so the rows are +86,
// +1, +886, +86.
const char* kRegions = R"([
  {"code":"86","name_cn":"中国大陆","name_en":"Mainland","first_pinyin":"Z","is_hot":true},
  {"code":"1","name_cn":"美国","name_en":"States","first_pinyin":"M","is_hot":false},
  {"code":"886","name_cn":"台湾","name_en":"Island Land","first_pinyin":"T","is_hot":false}
])";

class RegionPickerPage : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The file must exist before the picker is constructed with its path.
        const auto file = scratch.path() / "ctcode.txt";
        ScratchFolder::write(file, kRegions);
        root = std::make_shared<BaseViewController>();
        window.resize(640, 480);
        stack = std::make_shared<Ruvane::MacNavigationController>(root);
        // The stack's view becomes a child of window, which is declared before the controllers and
        // therefore destroyed after them.
        stack->view()->setParent(&window);
        stack->view()->resize(window.size());
        window.show();
        picker = std::make_shared<RegionSelectViewController>(file);
        stack->pushViewController(picker, false);
        QApplication::processEvents();
    }
    void TearDown() override {
        // The fixture lets go of the picker, then the stack, then the root, and drains the loop
        // while window still exists, so leftover work does not run into the next test.
        picker.reset();
        stack.reset();
        root.reset();
        testLoop().drain();
        LoginTest::TearDown();
    }
    // Setting the text by code is followed by a direct call of the handler that reacts to a
    // change, so the list is filtered before this returns.
    void search(const QString& text) {
        picker->searchTextField()->setText(text);
        picker->controlTextDidChange();
    }
    std::vector<std::string> codes() const {
        std::vector<std::string> shown;
        for (auto* row : picker->rows())
            shown.push_back(row->regionCode()->stringValue().toStdString());
        return shown;
    }
    // The highlighted part of a label, empty when nothing is.
    static QString highlight(const CustomLabel* label) {
        const auto value = label->attributedStringValue();
        // The text is stored as runs of equal attributes. The first run in the search colour is
        // returned, so a later highlight in the same label would go unnoticed here.
        for (const auto& run : value.runs()) {
            if (run.attributes.foregroundColor == Colors::color_region_select_search_fit_text.color())
                return value.string().mid(run.start, run.length);
        }
        return {};
    }

    QWidget window;
    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<Ruvane::MacNavigationController> stack;
    std::shared_ptr<RegionSelectViewController> picker;
};

TEST_F(RegionPickerPage, SearchingNarrowsAndHighlightsAndAnEmptySearchBringsBothSectionsBack) {
    EXPECT_EQ(picker->headerTexts().size(), 2u);
    EXPECT_EQ(codes().size(), 4u) << "the hot region and all three";

    search("86");
    // 886 has the key T and 86 the key Z, so 886 comes first although 86 is the exact match.
    EXPECT_THAT(codes(), testing::ElementsAre("+886", "+86")) << "in the order of their sort key";
    EXPECT_TRUE(picker->headerTexts().empty());
    for (auto* row : picker->rows()) {
        EXPECT_EQ(highlight(row->regionCode()), "86");
        EXPECT_EQ(highlight(row->titleLabel()), "") << "found by its code alone";
    }

    search("and");
    ASSERT_EQ(picker->rows().size(), 2u);
    EXPECT_EQ(picker->rows()[0]->titleLabel()->stringValue(), "Island Land");
    // "Island Land" splits into "Isl", "and" and " Land". Marking the second "and" as well would
    // give four runs.
    EXPECT_EQ(picker->rows()[0]->titleLabel()->attributedStringValue().runs().size(), 3u)
        << "only the first of two occurrences is highlighted";

    search("");
    EXPECT_EQ(picker->headerTexts().size(), 2u);
    EXPECT_EQ(codes().size(), 4u);
}

// Scrolling keeps the header of the topmost section at the top of the list; the next header pushes it up as it
// arrives, and takes its place once it reaches the top.
TEST_F(RegionPickerPage, TheTopmostSectionsHeaderStaysPinnedWhileItsRowsScroll) {
    std::string regions = "[";
    // Builds codes 200 to 229, the first twelve of them hot, which makes a hot section of 12 rows
    // above a full one of 30. The comma goes in front of each entry but the first, as JSON allows
    // none after the last.
    for (int i = 0; i < 30; ++i) {
        const std::string code = std::to_string(200 + i);
        regions += std::string(i ? "," : "") + R"({"code":")" + code + R"(","name_cn":"R)" + code +
                   R"(","name_en":"Region )" + code + R"(","first_pinyin":"R","is_hot":)" +
                   (i < 12 ? "true" : "false") + "}";
    }
    regions += "]";
    const auto file = scratch.path() / "long-ctcode.txt";
    ScratchFolder::write(file, regions);
    auto longPicker = std::make_shared<RegionSelectViewController>(file);
    stack->pushViewController(longPicker, false);
    QApplication::processEvents();
    const auto titles = longPicker->headerTexts();
    ASSERT_EQ(titles.size(), 2u);
    auto* bar = longPicker->collectionViewContainer()->verticalScrollBar();
    // Without room to scroll, setValue() would be clamped and the offsets below would test
    // nothing.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_FALSE(longPicker->pinnedHeader()->isVisible()) << "at the top the first header is in its place";

    const int header = int(RegionSelectViewModel::kHeaderHeight);
    const int row = int(RegionSelectViewModel::kRowHeight);
    // The second header sits below the first header and the twelve hot rows.
    const int secondHeader = header + 12 * row;
    struct Case {
        int offset;
        QString title;
        int top;
    };
    // In the second case the next header lies at header - 10 from the top of the view. The pinned
    // one needs the full header height, so it is pushed up by 10 and its y is -10. At secondHeader
    // the next title has taken over and y is 0 again.
    const Case cases[] = {
        {row * 3, titles[0], 0},
        {secondHeader - header + 10, titles[0], -10},
        {secondHeader, titles[1], 0},
        {secondHeader + row * 5, titles[1], 0},
    };
    for (const auto& c : cases) {
        // Adds the scroll offset to a failure message, which tells the cases apart.
        SCOPED_TRACE(c.offset);
        bar->setValue(c.offset);
        QApplication::processEvents();
        ASSERT_TRUE(longPicker->pinnedHeader()->isVisible());
        EXPECT_EQ(longPicker->pinnedHeaderText(), c.title);
        EXPECT_EQ(longPicker->pinnedHeader()->y(), c.top);
        EXPECT_EQ(longPicker->pinnedHeader()->width(), longPicker->collectionViewContainer()->viewport()->width());
    }
    bar->setValue(0);
    EXPECT_FALSE(longPicker->pinnedHeader()->isVisible());
    // A search shows no sections, so nothing is pinned.
    longPicker->searchTextField()->setText("Region");
    // All thirty English names contain "Region", so this search removes the headers but no region.
    longPicker->controlTextDidChange();
    bar->setValue(bar->maximum());
    EXPECT_FALSE(longPicker->pinnedHeader()->isVisible());
}

TEST_F(RegionPickerPage, ARowSetsTheRegionAndClosesThePickerAndBackLeavesItAlone) {
    const auto rows = picker->rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2]->regionCode()->stringValue(), "+886");
    // Row 2 is the middle entry of the full section, after the hot row and +1. A press alone is
    // enough to choose it.
    mouse(rows[2], QEvent::MouseButtonPress, {50, 10});
    testLoop().drain();
    EXPECT_EQ(LoginManager::shared().regionCode.value(), "886");
    EXPECT_EQ(stack->topViewController(), root);

    auto again = std::make_shared<RegionSelectViewController>(scratch.path() / "ctcode.txt");
    stack->pushViewController(again, false);
    // Going back closes the picker like a choice does, but the region must stay at the 886 picked
    // before.
    again->clickBackButton();
    testLoop().drain();
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_EQ(LoginManager::shared().regionCode.value(), "886");
}

TEST(LoginTextFieldCells, OneLineSitsCentredAndTheSearchTextClearsItsIcon) {
    struct Case {
        QRect frame;
        int line;
        QRect plain;
        QRect search;
    };
    const LoginTextFieldCell plain;
    const RegionSearchTextFieldCell search;
    // In the first case a 20 high line in a 36 high frame starts at (36 - 20) / 2 = 8. In the
    // second the line is taller than the 16 high frame, so the frame's own top and height are
    // kept. The search cell also leaves 40 on the left and 20 on the right: 300 - 60 = 240.
    for (const Case& c : {Case{{0, 0, 300, 36}, 20, {0, 8, 300, 20}, {40, 8, 240, 20}},
                          Case{{10, 5, 300, 16}, 20, {10, 5, 300, 16}, {50, 5, 240, 16}}}) {
        EXPECT_EQ(plain.adjustedTextFrame(c.frame, c.line), c.plain);
        EXPECT_EQ(search.adjustedTextFrame(c.frame, c.line), c.search);
    }
    RegionSearchTextField field;
    field.resize(300, 36);
    EXPECT_EQ(field.textFrame().left(), 40);
    EXPECT_EQ(field.textMargins().left(), 40) << "drawing, editing and selecting follow the cell";
}

} // namespace

namespace {

// The factory's result is used through a base pointer, so dynamic_cast reveals the concrete page.
// Each temporary lives until its check is finished, which is long enough for the raw pointer.
TEST(SignInRootPage, EachProductLineStartsOnItsOwnSignInPage) {
    EXPECT_NE(dynamic_cast<LoginViewController*>(makeSignInRootPage(ProductLineType::national).get()), nullptr);
    EXPECT_NE(
        dynamic_cast<BrenvikOverseaLoginViewController*>(makeSignInRootPage(ProductLineType::brenvikOversea).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<VelkorLoginViewController*>(makeSignInRootPage(ProductLineType::velkor).get()), nullptr);
}

} // namespace
