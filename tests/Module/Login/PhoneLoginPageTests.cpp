/*
 * Drives the phone sign-in page through the same calls and events a user causes, then checks its
 * widgets, the shared LoginManager and the depth of the navigation stack. The fixture stores the
 * remembered numbers, builds the page inside a stack and swaps its link opener for a list, so a
 * clicked link is recorded instead of opened. Events go straight to the widgets, and
 * testLoop().drain() or advance() runs the work they leave pending before the next check. The
 * final test does without the fixture and watches LoginAgreeView react to keys sent to an
 * unrelated field.
 */
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Module/Login/National/Controller/LoginViewController.h"
#include "Module/Login/National/Controller/RegionSelectViewController.h"
#include "Module/Login/National/View/Login/LoginAgreeView.h"
#include "Module/Login/National/View/Login/LoginTextField.h"
#include "Module/Login/National/View/Login/LoginTextFieldView.h"
#include "Module/Login/National/View/Login/LoginView.h"
#include "Module/Login/National/View/Login/PhoneNumberHistoryView.h"
#include "Module/Login/National/View/Login/PhoneNumberHistoryViewCell.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/Login/LoginTestFixture.h"
#include "tests/Module/Login/SignInPageSupport.h"

#include <QDir>
#include <cstdlib>
#include <gmock/gmock.h>

using namespace signin;

namespace {

// State that outlives a page sits in LoginManager::shared(), so tests here read results back from
// it as well as from the widgets. The accessors below start at host and are valid only between
// show() and TearDown().
class PhoneLoginPage : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // Made anew for each test, and before show(), because show() copies this pointer into the
        // page's link callback.
        opened = std::make_shared<std::vector<QUrl>>();
    }
    void TearDown() override {
        // The page goes first and the loop is drained after it, so work still queued by the page
        // runs before the base fixture takes its own state down.
        host.reset();
        testLoop().drain();
        LoginTest::TearDown();
    }
    // The page, shown after the history holds `entries` (oldest first).
    void show(std::vector<HistoryPhoneNumber> entries = {}) {
        // The history has to be stored before the page is built, since the tests expect the list
        // and the arrow to match it as soon as show() returns.
        LoginManager::shared().historyPhoneNumber.set(std::move(entries));
        host = std::make_unique<PageInStack<LoginViewController>>();
        // The lambda holds its own shared pointer to the list rather than the fixture, so the list
        // lives as long as the callback does.
        form()->openLink = [list = opened](const QUrl& url) { list->push_back(url); };
        testLoop().drain();
    }
    LoginViewController& page() { return *host->page; }
    LoginView* form() { return page().loginView(); }
    LoginTextFieldView* phone() { return form()->phoneInputView(); }
    LoginTextField* field() { return phone()->loginTextField(); }
    // Gives each history row as region label, blank, number, from top to bottom, for example "+1
    // 2025550123". The plus sign is part of the label's text and is not added here.
    std::vector<std::string> rows() {
        std::vector<std::string> shown;
        for (auto* row : page().historyView()->rows()) {
            // The cast is unchecked: it relies on the history view holding nothing but
            // PhoneNumberHistoryViewCell rows.
            auto* cell = static_cast<PhoneNumberHistoryViewCell*>(row);
            shown.push_back(cell->regionLabel()->stringValue().toStdString() + " " +
                            cell->phoneLabel()->stringValue().toStdString());
        }
        return shown;
    }
    // Saves a PNG of the window for a person to look at. It does nothing unless
    // VELKOR_SCREENSHOT_DIR is set, so a normal run writes no files and no check depends on it.
    void picture(const char* name) {
        const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR");
        if (!folder)
            return;
        QDir().mkpath(folder);
        // Pending layout and paint events are handled first, so that the picture shows the current
        // state.
        QApplication::processEvents();
        host->window->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
    }

    std::unique_ptr<PageInStack<LoginViewController>> host;
    std::shared_ptr<std::vector<QUrl>> opened;
};

TEST_F(PhoneLoginPage, WithoutRememberedNumbersTheArrowIsHiddenAndTheClearButtonTakesItsPlace) {
    show();
    EXPECT_TRUE(phone()->historyButton()->isHidden());
    EXPECT_EQ(page().historyView()->stackView(), nullptr);
    type(*field(), "1");
    EXPECT_TRUE(phone()->cleanButton()->isVisibleTo(phone()));
    // QRect::right() is the last column inside the rectangle, so one is added to compare it with a
    // width: a button covering columns 280 to 299 of a 300 wide view ends at 300.
    EXPECT_EQ(phone()->cleanButton()->geometry().right() + 1, phone()->width());
    EXPECT_FALSE(page().isHistoryOpen());
}

TEST_F(PhoneLoginPage, OpeningTheListFillsAnEmptyFieldWithTheNewestNumberAndKeepsATypedOne) {
    // The entry given last is the newest. It becomes row 0 and is the one an empty field receives
    // on opening.
    show({{"86", "13800000001"}, {"1", "2025550123"}});
    EXPECT_THAT(rows(), testing::ElementsAre("+1 2025550123", "+86 13800000001")) << "newest on top";
    EXPECT_FALSE(form()->confirmButton()->isEnabled());

    phone()->clickHistoryButton();
    testLoop().drain();
    EXPECT_TRUE(page().isHistoryOpen());
    // The number arrives without the blanks that typing would insert, and its region code comes
    // along with it, as the next two checks show.
    EXPECT_EQ(field()->text(), "2025550123");
    EXPECT_EQ(LoginManager::shared().regionCode.value(), "1");
    EXPECT_EQ(phone()->regionSelectButton()->attributedTitle().string(), "+1");
    EXPECT_TRUE(form()->confirmButton()->isEnabled());
    EXPECT_TRUE(phone()->cleanButton()->isVisibleTo(phone()));

    phone()->clickHistoryButton();
    EXPECT_FALSE(page().isHistoryOpen());
    // Emptying the field first makes the second opening start from typed text, which must survive.
    // Three digits are used because grouping adds no blank to them.
    phone()->clickDeleteButton();
    EXPECT_FALSE(form()->confirmButton()->isEnabled()) << "the clear button empties the field";
    EXPECT_FALSE(phone()->cleanButton()->isVisibleTo(phone()));
    type(*field(), "139");
    phone()->clickHistoryButton();
    EXPECT_EQ(field()->text(), "139");
}

TEST_F(PhoneLoginPage, PickingARowOnThePressReplacesNumberAndRegionAndClosesTheList) {
    show({{"86", "13800000001"}, {"1", "2025550123"}});
    type(*field(), "555");
    phone()->clickHistoryButton();
    picture("phone-page-history-open");
    // Row 1 is the older entry, +86 13800000001, because the rows run from newest to oldest.
    auto* older = page().historyView()->rows()[1];
    // Only a press is sent, with no release, so a row that waited for a full click would fail
    // here.
    mouse(older, QEvent::MouseButtonPress, {10, 10});
    testLoop().drain();
    EXPECT_EQ(field()->text(), "13800000001");
    EXPECT_EQ(LoginManager::shared().regionCode.value(), "86");
    EXPECT_FALSE(page().isHistoryOpen());
    EXPECT_FALSE(phone()->historyButton()->isSelected());
}

TEST_F(PhoneLoginPage, DeletingRowsForgetsExactlyThatEntryAndTheLastOneClosesTheList) {
    // Both entries share one number, so removal has to compare the region code too. Matching on
    // the number alone would forget both at once.
    show({{"1", "2025550123"}, {"86", "2025550123"}});
    phone()->clickHistoryButton();
    auto* plusEightySix = page().historyView()->rows()[0];
    plusEightySix->clickDeleteButton();
    testLoop().drain();
    EXPECT_EQ(LoginManager::shared().historyPhoneNumber.get(), (std::vector<HistoryPhoneNumber>{{"1", "2025550123"}}))
        << "the same number under another code stays";
    EXPECT_TRUE(page().isHistoryOpen());
    EXPECT_FALSE(phone()->historyButton()->isHidden());

    // The rows are fetched again after the deletion: index 0 now means the +1 entry, and the
    // pointer taken earlier belongs to a row that has been removed.
    page().historyView()->rows()[0]->clickDeleteButton();
    testLoop().drain();
    EXPECT_TRUE(LoginManager::shared().historyPhoneNumber.get().empty());
    EXPECT_FALSE(page().isHistoryOpen());
    EXPECT_TRUE(phone()->historyButton()->isHidden());
    // With the history empty the arrow disappears and the clear button moves to the right edge,
    // just as on a page that never had any numbers.
    EXPECT_EQ(phone()->cleanButton()->geometry().right() + 1, phone()->width());
}

TEST_F(PhoneLoginPage, AClickOnThePageClosesTheListButAClickInsideTheListDoesNot) {
    show({{"86", "13800000001"}});
    phone()->clickHistoryButton();
    click(page().historyView(), {1, 1});
    EXPECT_TRUE(page().isHistoryOpen());
    // Focus is given to the field on purpose, so the last check can show that a click on the page
    // also takes it away.
    field()->setFocus();
    click(page().view(), {5, 5});
    EXPECT_FALSE(page().isHistoryOpen());
    EXPECT_FALSE(field()->hasFocus());
}

TEST_F(PhoneLoginPage, AnInvalidNumberShowsTheToastAndNeverThePopUp) {
    show();
    // Both states of the consent box are tried because an unticked box normally leads to the
    // pop-up. The number check has to come before that question.
    for (const bool ticked : {false, true}) {
        form()->protocolButton()->setSelected(ticked);
        field()->setText("1380000");
        // The text was set by code and not typed, so the confirm button is brought up to date by
        // hand before it is clicked.
        form()->updateConfirmButton();
        form()->clickConfirmButton();
        EXPECT_TRUE(page().myToast().isShowingToast());
        EXPECT_EQ(form()->popupController(), nullptr);
        EXPECT_EQ(host->stack->controllers().size(), 1u);
        // The toast is hidden before the next round; otherwise the second check could pass on the
        // toast left over from the first.
        page().myToast().hideToast();
        testLoop().advance(1);
    }
    // The rejected number is still written to LoginManager, so a value there does not mean that it
    // passed the check.
    EXPECT_EQ(LoginManager::shared().phoneNumber, "1380000");
}

TEST_F(PhoneLoginPage, ReturnWithATickedBoxGoesStraightOnAndAnEmptyFieldDoesNothing) {
    show();
    EXPECT_TRUE(press(field(), Qt::Key_Return)) << "the line break never reaches the field";
    EXPECT_EQ(host->stack->controllers().size(), 1u);
    form()->clickProtocolConfirmButton();
    type(*field(), "13800000000");
    // Eleven digits are grouped 3-4-4 in the field, while LoginManager receives them without
    // blanks, as the last check shows.
    EXPECT_EQ(field()->text(), "138 0000 0000");
    press(field(), Qt::Key_Return);
    // Two controllers mean the sign-in page plus the one pushed on top of it.
    EXPECT_EQ(host->stack->controllers().size(), 2u);
    EXPECT_EQ(LoginManager::shared().phoneNumber, "13800000000");
}

TEST_F(PhoneLoginPage, OneReturnInTheConsentPopUpAgreesAndOpensOneCodePage) {
    show();
    type(*field(), "13800000000");
    // The box is unticked here, so confirming a valid number asks for consent in a pop-up instead
    // of going on.
    form()->clickConfirmButton();
    ASSERT_NE(form()->popupController(), nullptr);
    auto* agree = dynamic_cast<LoginAgreeView*>(form()->popupController()->input->customView.data());
    ASSERT_NE(agree, nullptr);
    EXPECT_TRUE(agree->isListening());

    // The same press reaches the phone field after the pop-up agreed.
    field()->setFocus();
    press(field(), Qt::Key_Return);
    EXPECT_TRUE(form()->protocolButton()->isSelected());
    EXPECT_EQ(host->stack->controllers().size(), 2u);
    // A second Return must not push another page, even though the pop-up controller is released
    // only after the loop advances.
    press(field(), Qt::Key_Return);
    EXPECT_EQ(host->stack->controllers().size(), 2u);
    testLoop().advance(1);
    EXPECT_EQ(form()->popupController(), nullptr) << "released once the pop-up closed";
}

TEST_F(PhoneLoginPage, DecliningLeavesTheBoxUntickedAndTheLinksOpenTheirDocuments) {
    show();
    type(*field(), "13800000000");
    form()->clickConfirmButton();
    ASSERT_NE(form()->popupController(), nullptr);
    auto* agree = dynamic_cast<LoginAgreeView*>(form()->popupController()->input->customView.data());
    ASSERT_NE(agree, nullptr);
    const auto& links = agree->protocolLabel()->links();
    EXPECT_EQ(links.size(), 4u);
    const auto& urls = agree->protocolLabel()->linkUrl();
    ASSERT_EQ(urls.size(), 4u);
    // Both maps are keyed by the link's text, so at(name) finds the range that belongs to the URL
    // and throws if one map lacks a name.
    for (const auto& [name, url] : urls) {
        EXPECT_EQ(url.query(), "type=pc&direct=1") << name.toStdString();
        agree->didClickLink(*agree->protocolLabel(), name, links.at(name), url);
    }
    EXPECT_EQ(opened->size(), 4u);
    EXPECT_TRUE(agree->isListening()) << "a link leaves the pop-up listening";

    agree->disagreeButton()->setFocus();
    agree->notAgreenAction();
    EXPECT_FALSE(form()->protocolButton()->isSelected());
    EXPECT_EQ(host->stack->controllers().size(), 1u);
    testLoop().advance(1);
    // If the declined view still listened for keys, this Return would count as agreement and tick
    // the box.
    press(field(), Qt::Key_Return);
    EXPECT_FALSE(form()->protocolButton()->isSelected()) << "the monitor went with the choice";
}

TEST_F(PhoneLoginPage, TheSentenceTicksTheBoxOutsideItsLinksAndTheRegionButtonOpensThePicker) {
    show();
    form()->didClickOutsideLinks(*form()->protocolLabel());
    EXPECT_TRUE(form()->protocolButton()->isSelected());
    const auto& urls = form()->protocolLabel()->linkUrl();
    ASSERT_FALSE(urls.empty());
    // The range is passed empty, and the link is still opened: the handler gets by with the URL.
    form()->didClickLink(*form()->protocolLabel(), urls.begin()->first, {}, urls.begin()->second);
    EXPECT_TRUE(form()->protocolButton()->isSelected()) << "a link does not flip the box";
    EXPECT_EQ(opened->size(), 1u);

    phone()->clickRegionButton();
    EXPECT_NE(dynamic_cast<RegionSelectViewController*>(host->stack->topViewController().get()), nullptr);
}

// The view has to notice Return although the key goes to a field in another window. The counter is
// declared before the views, so it outlives the callbacks that refer to it.
TEST(LoginAgreeView, ReturnAgreesOnceWhereverTheFocusIsAndAReleasedViewStopsListening) {
    QWidget window;
    auto* elsewhere = new QLineEdit(&window);
    window.show();
    int agreed = 0;
    auto view = std::make_unique<LoginAgreeView>();
    view->hasAgree = [&] { ++agreed; };
    press(elsewhere, Qt::Key_Return);
    press(elsewhere, Qt::Key_Return);
    EXPECT_EQ(agreed, 1);
    // This press has no check of its own; the count of 1 expected further down covers it too.
    press(elsewhere, Qt::Key_Enter);

    auto second = std::make_unique<LoginAgreeView>();
    second->hasAgree = [&] { ++agreed; };
    press(elsewhere, Qt::Key_Enter);
    EXPECT_EQ(agreed, 1) << "the keypad's Enter is not Return";
    // The second view has not agreed yet, so it would still answer a Return. Destroying it must
    // end that, or the next press would raise the count to 2.
    second.reset();
    press(elsewhere, Qt::Key_Return);
    EXPECT_EQ(agreed, 1);
}

} // namespace
