/*
 * Drives the e-mail sign-in page and the code page as real widgets, through typed keys, clicks and
 * drawn pixels. The address page runs inside a controller stack, so moving on to the code page
 * shows as a second controller, and its history comes from the shared login manager. The code page
 * gets a view model with stub dependencies whose logins stay pending until a test settles them
 * through held. Time passes only where a test advances or drains the loop.
 */
#include "Common/Storage/Network/APIError.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Extension/RotatingImageView.h"
#include "Module/Login/BrenvikOversea/Controller/BrenvikOverseaCodeInputViewController.h"
#include "Module/Login/BrenvikOversea/Controller/BrenvikOverseaLoginViewController.h"
#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaEmailHistoryView.h"
#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaEmailHistoryViewCell.h"
#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaLoginTextFieldView.h"
#include "Module/Login/BrenvikOversea/View/Login/BrenvikOverseaLoginView.h"
#include "Module/Login/BrenvikOversea/ViewModel/BrenvikOverseaCodeInputViewModel.h"
#include "Module/Login/National/View/CodeInput/CodeInputView.h"
#include "Module/Login/National/View/Login/LoginTextField.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/Login/LoginTestFixture.h"
#include "tests/Module/Login/SignInPageSupport.h"
#include "tests/support/DrawnTurn.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <numbers>

using namespace signin;

namespace {

// Hosts the address page in a stack that show() builds, so each test chooses the stored history
// before the page exists.
class EmailLoginPage : public LoginTest {
protected:
    void TearDown() override {
        // The page goes first and the loop is drained after it, so work it left queued still finds
        // the login manager and the fake settings that the base class then takes away.
        host.reset();
        testLoop().drain();
        LoginTest::TearDown();
    }
    void show(std::vector<HistoryEmail> entries = {}) {
        // The history is set before the page is built, so the page meets the entries at its start
        // and not as a later change.
        LoginManager::shared().historyEmail.set(std::move(entries));
        host = std::make_unique<PageInStack<BrenvikOverseaLoginViewController>>();
        testLoop().drain();
    }
    BrenvikOverseaLoginViewController& page() { return *host->page; }
    BrenvikOverseaLoginView* form() { return page().loginView(); }
    BrenvikOverseaLoginTextFieldView* email() { return form()->emailInputView(); }
    LoginTextField* field() { return email()->loginTextField(); }
    // Reads the addresses from top to bottom as the list shows them. The cast is unchecked and
    // relies on the history view holding only cells of this type.
    std::vector<std::string> rows() {
        std::vector<std::string> shown;
        for (auto* row : page().historyView()->rows())
            shown.push_back(static_cast<BrenvikOverseaEmailHistoryViewCell*>(row)->historyEmail().email);
        return shown;
    }

    std::unique_ptr<PageInStack<BrenvikOverseaLoginViewController>> host;
};

TEST_F(EmailLoginPage, TheButtonFollowsTheTextAndTheClearButtonEmptiesTheFieldAMomentLater) {
    show();
    EXPECT_TRUE(email()->historyButton()->isHidden());
    // QRect::right() is left + width - 1, so one is added to get the outer edge: a button at 180
    // with width 20 has right() 199 and ends at 200.
    EXPECT_EQ(email()->cleanButton()->geometry().right() + 1, email()->width());
    EXPECT_FALSE(form()->confirmButton()->isEnabled());
    type(*field(), "a");
    EXPECT_TRUE(form()->confirmButton()->isEnabled());
    EXPECT_TRUE(email()->cleanButton()->isVisibleTo(email()));
    press(field(), Qt::Key_Backspace);
    EXPECT_FALSE(form()->confirmButton()->isEnabled());

    type(*field(), "ab");
    email()->clickDeleteButton();
    EXPECT_FALSE(form()->confirmButton()->isEnabled());
    EXPECT_FALSE(email()->cleanButton()->isVisibleTo(email()));
    // Clearing runs in two steps. The button is disabled at once, the field holds a single space
    // after 0.05 s, and it is empty by 0.1 s.
    testLoop().advance(0.05);
    EXPECT_EQ(field()->text(), " ");
    testLoop().advance(0.05);
    EXPECT_EQ(field()->text(), "");
}

TEST_F(EmailLoginPage, ARefusedAddressShowsTheToastButIsStillStoredAndAGoodOneOpensTheCodePage) {
    show();
    // Each address breaks the pattern in its own way: a leading underscore, a last part of one
    // letter, a digit in the last part, a doubled @, no @, and no dot after the @.
    for (const char* refused : {"_a@b.co", "a@b.c", "a@b.c1", "a@@b.co", "ab.co", "a@bco"}) {
        field()->setText(refused);
        form()->updateConfirmButton();
        form()->clickConfirmButton();
        EXPECT_TRUE(page().myToast().isShowingToast()) << refused;
        // The address is stored before it is judged, so even a refused one replaces the manager's
        // value.
        EXPECT_EQ(LoginManager::shared().email, refused);
        EXPECT_EQ(host->stack->controllers().size(), 1u) << refused;
        // The toast is taken down between rounds; otherwise one left from the previous address
        // would satisfy the check for the next.
        page().myToast().hideToast();
        testLoop().advance(1);
    }
    press(field(), Qt::Key_Return);
    EXPECT_EQ(host->stack->controllers().size(), 1u) << "Return asks for no code";
    field()->setText("a.b-c_d@ex-ample.co");
    form()->clickConfirmButton();
    // The address page stays at the bottom of the stack, so two controllers mean that the code
    // page was pushed.
    EXPECT_EQ(host->stack->controllers().size(), 2u);
    EXPECT_EQ(LoginManager::shared().email, "a.b-c_d@ex-ample.co");
}

TEST_F(EmailLoginPage, TheListOffersTheNewestAddressAndLosingItsLastRowHidesTheArrow) {
    // The manager keeps the newest entry last and the list turns that round, so the second entry
    // here becomes row 0.
    show({{"old@example.com"}, {"new@example.com"}});
    EXPECT_THAT(rows(), testing::ElementsAre("new@example.com", "old@example.com"));
    email()->clickHistoryButton();
    EXPECT_TRUE(page().isHistoryOpen());
    // Opening the list already fills in the newest address, before any row is chosen.
    EXPECT_EQ(field()->text(), "new@example.com");
    EXPECT_TRUE(form()->confirmButton()->isEnabled());

    mouse(page().historyView()->rows()[1], QEvent::MouseButtonPress, {10, 10});
    EXPECT_EQ(field()->text(), "old@example.com");
    EXPECT_FALSE(page().isHistoryOpen());

    email()->clickHistoryButton();
    // Row 0 is the newest address, so the stored history keeps only the old one and the list stays
    // open for it.
    page().historyView()->rows()[0]->clickDeleteButton();
    // The rows are fetched again after the loop has drained, because the deletion changes the list
    // they come from.
    testLoop().drain();
    EXPECT_TRUE(page().isHistoryOpen()) << "one row is left";
    EXPECT_EQ(LoginManager::shared().historyEmail.get(), (std::vector<HistoryEmail>{{"old@example.com"}}));
    page().historyView()->rows()[0]->clickDeleteButton();
    testLoop().drain();
    EXPECT_FALSE(page().isHistoryOpen());
    EXPECT_TRUE(email()->historyButton()->isHidden());
    EXPECT_TRUE(LoginManager::shared().historyEmail.get().empty());
}

// Shows the code page over a view model whose code request succeeds at once and whose login never
// settles by itself.
class EmailCodePageView : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        LoginManager::shared().email = "someone.with.a.long.address@example.com";
        BrenvikOverseaCodeInputViewModel::Dependencies d;
        d.getEmailVerifyCode = [] { return Promise<bool>::fulfilled(true); };
        // Each login parks its resolver in held, so a test can inspect the page while the code is
        // being checked and then reject it.
        d.emailLogin = [this](const std::string&) {
            auto pending = Promise<bool>::pending();
            held.push_back(pending.second);
            return pending.first;
        };
        d.setupRootWindow = [](bool) {};
        d.dataEvent = [](std::string_view) {};
        d.report = [](std::string_view) {};
        d.openURL = [](const std::string&) {};
        page = std::make_shared<BrenvikOverseaCodeInputViewController>(BrenvikOverseaCodeInputViewModel::make(d));
        page->view()->show();
        testLoop().drain();
    }
    void TearDown() override {
        // The page is released before the base class drains the loop and resets the shared
        // objects.
        page.reset();
        LoginTest::TearDown();
    }
    // Sends one key press per character to whichever input is current, asked for anew each time
    // because typing moves it on. Only '0' to '9' are valid, since the key is counted from Key_0:
    // '5' gives Key_0 + 5, which is Key_5.
    void typeCode(const std::string& digits) {
        for (const char digit : digits)
            press(page->codeInputView()->currentInput(), Qt::Key_0 + (digit - '0'), QString(QChar(digit)));
    }

    // The spinner as the overlay draws it, tinted white on the button's colour: white pixels are its ink.
    QImage drawnSpinner() const {
        const QImage overlay = drawn_turn::draw(page->loginLoadingView());
        // The crop uses the spinner's geometry as a position within the overlay, which holds only
        // while the spinner is a direct child of it.
        QImage ink = overlay.copy(page->loginLoading()->geometry());
        for (int y = 0; y < ink.height(); ++y)
            for (int x = 0; x < ink.width(); ++x) {
                const QRgb pixel = ink.pixel(x, y);
                // The lowest channel tells white from a strong colour: (255, 255, 255) gives 255
                // and counts as ink, while (40, 120, 255) gives 40 and becomes transparent.
                const int white = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
                ink.setPixel(x, y, qRgba(0, 0, 0, white > 200 ? 255 : 0));
            }
        return ink;
    }

    std::shared_ptr<BrenvikOverseaCodeInputViewController> page;
    std::vector<Resolver<bool>> held;
};

TEST_F(EmailCodePageView, AWrongCodeShowsTheLineWithoutMovingTheButton) {
    EXPECT_EQ(page->descTitleLabel()->stringValue(), "someone.with.a.long.address@example.com");
    typeCode("12345");
    EXPECT_FALSE(page->loginButton()->isEnabled());
    typeCode("6");
    EXPECT_TRUE(page->loginButton()->isEnabled());
    EXPECT_TRUE(held.empty()) << "a complete code waits for the button";

    // The position of the button's container is kept from before the error line appears, to show
    // that the line takes no space from it.
    const QRect button = page->loginButton()->parentWidget()->geometry();
    click(page->loginButton(), {10, 10});
    // Stops the test here if the click started no login, since back() on an empty vector is
    // undefined.
    ASSERT_EQ(held.size(), 1u);
    EXPECT_TRUE(page->loginLoadingView()->isVisibleTo(page->view()));
    held.back().reject(APIError::make(1110, "wrong")->toError());
    testLoop().drain();
    EXPECT_FALSE(page->loginLoadingView()->isVisibleTo(page->view()));
    EXPECT_TRUE(page->errorLabel()->isVisibleTo(page->view()));
    EXPECT_EQ(page->loginButton()->parentWidget()->geometry(), button);
    EXPECT_TRUE(page->loginButton()->isEnabled()) << "the characters stay";
}

TEST_F(EmailCodePageView, TheSpinnerIsDrawnTurnedWhileTheCodeIsChecked) {
    typeCode("123456");
    click(page->loginButton(), {10, 10});
    ASSERT_EQ(held.size(), 1u);
    // Drawn before the loop advances, so this is the picture the later turn is measured against.
    const QImage start = drawnSpinner();
    // A quarter turn: the ring's gap has moved to another side.
    testLoop().advance(BrenvikOverseaCodeInputViewController::kSpinnerTurn / 4);
    // The angle is read from the spinner, not taken as 90, because the time steps may land a few
    // degrees off and the reference picture must be turned by the same amount.
    const double degrees = page->loginLoading()->angle();
    EXPECT_NEAR(degrees, 90, 10);
    const QImage checking = drawnSpinner();
    EXPECT_GT(drawn_turn::shapeMismatch(checking, start), 0.2) << "the spinner is drawn turned";
    // The angle becomes negative radians for the helper, so 90 degrees turns into about -1.571.
    // The picture must be close to the turned start (below 0.15) as well as unlike the unturned
    // one (above 0.2), which rules out a merely changed or distorted spinner.
    EXPECT_LT(drawn_turn::shapeMismatch(checking, drawn_turn::turned(start, -degrees * std::numbers::pi / 180)), 0.15);

    held.back().reject(APIError::make(1110, "wrong")->toError());
    testLoop().drain();
    EXPECT_FALSE(page->loginLoading()->isRotating()) << "stopped with the login";
}

} // namespace
