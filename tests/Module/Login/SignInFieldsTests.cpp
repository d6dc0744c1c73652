/*
 * Tests how the sign-in fields react to single keys, from the phone and email validators through
 * the row of code boxes to the SMS code page. Key events are sent straight to a widget, so the
 * outcome is there as soon as the helper returns; work that is deferred needs testLoop() to run.
 * The code row reports through callbacks, which its fixture counts and collects. The page tests
 * replace the model's requests with functions that answer at once, which makes the countdown and
 * the wrong-code path repeatable.
 */
#include "Common/Storage/Network/APIError.h"
#include "Extension/ViewBorder.h"
#include "Module/Login/BrenvikOversea/View/Login/EmailInputFormatter.h"
#include "Module/Login/National/Controller/CodeInputViewController.h"
#include "Module/Login/National/View/CodeInput/CodeInputView.h"
#include "Module/Login/National/View/Login/PhoneNumberFormatter.h"
#include "Module/Login/National/ViewModel/CodeInputViewModel.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/Login/LoginTestFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <gmock/gmock.h>
#include <memory>

namespace {

// Returns whether the field took the key.
bool press(QWidget* target, int key, const QString& text = {}) {
    // sendEvent() delivers the event before it returns, so the accepted flag already tells what
    // the target did with it.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

// Sends one key per character. Non-digits all use Key_A, since a line edit inserts the event's
// text and not its key code.
void type(QLineEdit& field, const QString& text) {
    for (const QChar c : text)
        press(&field, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, QString(c));
}

TEST(PhoneField, TypingGroupsTheNumberAndATwelfthDigitIsRefused) {
    QLineEdit field;
    // The field is the validator's parent and deletes it, so there is nothing to free here.
    field.setValidator(new PhoneNumberFormatter(&field));
    type(field, "12345678901");
    EXPECT_EQ(field.text(), "123 4567 8901");
    type(field, "2");
    EXPECT_EQ(field.text(), "123 4567 8901");

    QLineEdit pasted;
    pasted.setValidator(new PhoneNumberFormatter(&pasted));
    // Eleven digits inserted in one go are accepted but stay ungrouped, unlike the same digits
    // typed one by one.
    pasted.insert("12345678901");
    EXPECT_EQ(pasted.text(), "12345678901");

    QLineEdit edited;
    edited.setValidator(new PhoneNumberFormatter(&edited));
    type(edited, "1234");
    EXPECT_EQ(edited.text(), "123 4");
    // Removing the 4 from "123 4" would leave a trailing blank; that blank goes too.
    press(&edited, Qt::Key_Backspace);
    EXPECT_EQ(edited.text(), "123");
    type(edited, "a");
    EXPECT_EQ(edited.text(), "123");
}

TEST(PhoneField, AnEditInsideTheNumberLeavesTheCaretWhereTheUserTyped) {
    struct Case {
        const char* name;
        QString before;
        int caret;
        int key;
        QString typed;
        QString after;
        int caretAfter;
    };
    // An edit inside an already grouped number keeps the existing blanks, so "123 4567 8" becomes
    // "1293 4567 8". Without a blank the text is grouped: 9 typed after the 1 of "123" gives
    // "1923", shown as "192 3", with the caret still behind the 9. At the end the caret also steps
    // over the new blank, from 3 to 5.
    const Case cases[] = {
        {"a digit inside a group", "123 4567 8", 2, Qt::Key_9, "9", "1293 4567 8", 3},
        {"a digit that makes the first group", "123", 1, Qt::Key_9, "9", "192 3", 2},
        {"a deletion inside a group", "123 4", 2, Qt::Key_Backspace, {}, "13 4", 1},
        {"a digit at the end", "123", 3, Qt::Key_4, "4", "123 4", 5},
        {"a deletion that leaves the blank last", "123 4", 5, Qt::Key_Backspace, {}, "123", 3},
    };
    for (const auto& c : cases) {
        QLineEdit field;
        field.setValidator(new PhoneNumberFormatter(&field));
        field.setText(c.before);
        // A starting text changed by setText() would make the caret numbers meaningless, so the
        // test stops here in that case.
        ASSERT_EQ(field.text(), c.before) << c.name;
        // setText() leaves the caret at the end, so it is placed only after the text is in.
        field.setCursorPosition(c.caret);
        press(&field, c.key, c.typed);
        EXPECT_EQ(field.text(), c.after) << c.name;
        EXPECT_EQ(field.cursorPosition(), c.caretAfter) << c.name;
    }
}

TEST(EmailField, CharactersNoAddressHoldsAreRefused) {
    QLineEdit field;
    field.setValidator(new EmailInputFormatter(&field));
    field.insert("a.b-c_d@ex");
    // The blank causes the whole insertion to be refused, including the x, which would be allowed
    // alone.
    field.insert(" x");
    field.insert("+");
    EXPECT_EQ(field.text(), "a.b-c_d@ex");
}

// Holds a row of six boxes with its callbacks recorded: changes counts edits that took effect, and
// completed collects each finished code.
class CodeRow : public testing::Test {
protected:
    void SetUp() override {
        row = std::make_unique<CodeInputView>(6);
        row->resize(316, 40);
        row->inputChangeCallBack = [this] { ++changes; };
        row->didCompleteInputCallBack = [this](const std::string& code) { completed.push_back(code); };
        row->show();
    }
    // The digit is passed both as key and as text: '7' becomes Key_0 + 7 with the text "7".
    void typeDigit(int box, char digit) {
        press(row->codeInputs()[size_t(box)], Qt::Key_0 + (digit - '0'), QString(QChar(digit)));
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> found;
        for (auto* box : row->codeInputs())
            found.push_back(box->text().toStdString());
        return found;
    }

    std::unique_ptr<CodeInputView> row;
    int changes = 0;
    std::vector<std::string> completed;
};

TEST_F(CodeRow, EachBoxTakesOneDigitAndTheSixthCompletesTheCode) {
    // The boxes start 56 apart, so the sixth is at 280.
    EXPECT_EQ(row->codeInputs()[5]->x(), 5 * 56);
    typeDigit(0, '5');
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(row->currentInput(), row->codeInputs()[1]);
    EXPECT_TRUE(completed.empty());

    // None of these inputs may alter the row: a second digit in a filled box, a letter, a plus
    // sign, a blank, and several digits at once. The change count staying at 1 shows that refused
    // input is not reported either.
    press(row->codeInputs()[0], Qt::Key_6, "6");
    press(row->codeInputs()[1], Qt::Key_A, "a");
    press(row->codeInputs()[1], Qt::Key_Plus, "+");
    press(row->codeInputs()[1], Qt::Key_Space, " ");
    row->codeInputs()[1]->insert("123456");
    EXPECT_THAT(texts(), testing::ElementsAre("5", "", "", "", "", ""));
    EXPECT_EQ(changes, 1);

    // Boxes 1 to 5 receive the digits 1 to 5 behind the 5 already in box 0, hence "512345". The
    // completion callback must fire once, on the last digit only.
    for (int i = 1; i < 6; ++i)
        typeDigit(i, char('0' + i));
    EXPECT_THAT(completed, testing::ElementsAre("512345"));
    EXPECT_TRUE(row->isComplete());
    EXPECT_EQ(row->currentInput(), row->codeInputs()[5]);
}

TEST_F(CodeRow, DeletingClearsTheLastFilledBoxWhicheverHasTheFocus) {
    for (int i = 0; i < 3; ++i)
        typeDigit(i, '7');
    // The three digits typed above were counted as well, so the counter restarts to measure the
    // deletion alone.
    changes = 0;
    // The key goes to box 0, yet box 2 is emptied, because deletion works from the end of the
    // code.
    EXPECT_TRUE(press(row->codeInputs()[0], Qt::Key_Delete));
    EXPECT_THAT(texts(), testing::ElementsAre("7", "7", "", "", "", ""));
    EXPECT_EQ(changes, 1);

    CodeInputView empty(6);
    int emptyChanges = 0;
    empty.inputChangeCallBack = [&] { ++emptyChanges; };
    EXPECT_TRUE(press(empty.codeInputs()[0], Qt::Key_Backspace)) << "consumed";
    EXPECT_EQ(emptyChanges, 0);
}

TEST_F(CodeRow, ReturnGoesToTheCallbackOnlyWhenThereIsOne) {
    int newlines = 0;
    // No newline callback is set at this point, so this also shows that Return does no harm
    // without one.
    press(row->codeInputs()[0], Qt::Key_Return, "\r");
    EXPECT_EQ(newlines, 0);
    row->insertNewlineCallBack = [&] { ++newlines; };
    press(row->codeInputs()[0], Qt::Key_Return, "\r");
    EXPECT_EQ(newlines, 1);
}

// Every box, empty or filled, before and after editing and after a deletion, keeps one 2-point bottom line in
// "B000" at 10 % and draws its digit in "B000", readable on the page's light ground.
TEST_F(CodeRow, BoxesKeepOneBottomLineAndADarkDigitWhateverHappened) {
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette ground = page.palette();
    ground.setColor(QPalette::Window, Colors::B500.color());
    page.setPalette(ground);
    page.resize(360, 60);
    // The row is lent to a local widget that would delete its children when it goes out of scope.
    // It therefore has to be detached before the test ends, or the fixture's pointer would delete
    // it a second time.
    row->setParent(&page);
    row->move(10, 10);
    // Changing a widget's parent hides it, so it has to be shown again.
    row->show();
    page.show();
    QApplication::setActiveWindow(&page);

    // Renders the page and checks both the declared style and the pixels of each box, so a style
    // that is set but painted over is caught as well.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        const QImage shot = page.grab().toImage();
        for (auto* box : row->codeInputs()) {
            const auto frames = borderFrames(*box);
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0], (GeometryRect{0, 38, 40, 2}));
            EXPECT_EQ(box->palette().color(QPalette::Text), Colors::B000.color());
            EXPECT_EQ(box->palette().color(QPalette::Highlight), Colors::color_login_input_point_color.color());
            const QPoint origin = box->mapTo(&page, QPoint(0, 0));
            // The line is "B000" at 10 % over the page.
            QColor line = Colors::B000.color();
            const QColor under = Colors::B500.color();
            // Blends one colour channel at 10 % over the ground: 0 over 250 gives 225. The checks
            // allow a difference of 2 for rounding while painting.
            const auto mix = [](int a, int b) { return int(std::lround(a * 0.1 + b * 0.9)); };
            // The line covers rows 38 and 39 of the box. Row 39 lies on it, and row 36, tested
            // further down, must still show the bare ground.
            const QColor drawn = shot.pixelColor(origin + QPoint(20, 39));
            EXPECT_NEAR(drawn.red(), mix(line.red(), under.red()), 2);
            EXPECT_NEAR(drawn.green(), mix(line.green(), under.green()), 2);
            EXPECT_NEAR(drawn.blue(), mix(line.blue(), under.blue()), 2);
            EXPECT_EQ(shot.pixelColor(origin + QPoint(20, 36)), under) << "the line is 2 points high";
            // A digit shows in a dark colour; an empty box shows only the page.
            int darkest = 255;
            // The scan stays a few pixels inside the box, so the bottom line cannot be mistaken
            // for a digit.
            for (int y = 4; y < 34; ++y)
                for (int x = 4; x < 36; ++x)
                    darkest = std::min(darkest, qGray(shot.pixel(origin + QPoint(x, y))));
            // The focused empty box shows its caret.
            if (box->text().isEmpty() && !box->hasFocus()) {
                // A focused empty box is left out of both branches, since its dark caret would
                // fail the test for a bare ground.
                EXPECT_GT(darkest, 200);
            } else if (!box->text().isEmpty()) {
                EXPECT_LT(darkest, 90);
            }
        }
    };
    check("at creation");
    typeDigit(0, '8');
    typeDigit(1, '3');
    check("while typing");
    row->codeInputs()[1]->clearFocus();
    check("after editing ended");
    EXPECT_TRUE(press(row->codeInputs()[1], Qt::Key_Backspace));
    check("after a deletion");
    // The fixture owns the row.
    row->setParent(nullptr);
}

TEST_F(CodeRow, AClickOnALaterBoxSendsTheCaretBackToTheFirstEmptyOne) {
    QApplication::setActiveWindow(row.get());
    typeDigit(0, '1');
    typeDigit(1, '2');
    row->codeInputs()[3]->setFocus(Qt::MouseFocusReason);
    // The focus is read only after the loop has run, so the row may move the caret back after the
    // focus event instead of within it.
    testLoop().drain();
    EXPECT_EQ(QApplication::focusWidget(), row->codeInputs()[2]);
}

} // namespace

namespace {

// The SMS code page over a model whose requests the test answers.
class SMSCodePageView : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The number is stored before the page is built, because the page shows it in its
        // description line.
        LoginManager::shared().phoneNumber = "13812345678";
        CodeInputViewModel::Dependencies d;
        // The code request succeeds at once, while login always fails with loginError, so
        // completing a code leads to the error line without a network.
        d.getVerifyCode = [] { return Promise<bool>::fulfilled(true); };
        d.login = [this](const std::string&) { return Promise<bool>::rejected(loginError); };
        d.setupRootWindow = [](bool) {};
        d.dataEvent = [](std::string_view) {};
        // The report callback refers to the fixture, which is one reason why TearDown() drops the
        // page before the base fixture is taken down.
        d.report = [this](std::string_view id) { reports.emplace_back(id); };
        page = std::make_shared<CodeInputViewController>(CodeInputViewModel::make(d));
        page->view()->show();
        // The window system is not relied on to announce the page; the call is made by hand, and
        // the countdown stands at 60s once the loop is drained.
        page->viewDidAppear();
        testLoop().drain();
    }
    void TearDown() override {
        page.reset();
        LoginTest::TearDown();
    }
    // Gives the free rows between a widget and the resend button. bottom() is the last row inside
    // the widget, so one is added to reach its edge.
    int buttonGapBelow(const QWidget* above) const {
        return page->getCodeButton()->y() - (above->geometry().bottom() + 1);
    }

    std::shared_ptr<CodeInputViewController> page;
    Error loginError = APIError::make(1110, "wrong")->toError();
    std::vector<std::string> reports;
};

TEST_F(SMSCodePageView, TheResendButtonCountsDownAndAWrongCodeMovesItUnderTheErrorLine) {
    const QString counting = QString::fromStdString(Localizable::CodeVerify::getCode()) + " ";
    auto* button = page->getCodeButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->attributedTitle().string(), counting + "60s");
    // After 59 seconds the text must read 1s, and one more second enables the button. There is no
    // 0s stage in between.
    testLoop().advance(59);
    EXPECT_EQ(button->attributedTitle().string(), counting + "1s");
    testLoop().advance(1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->attributedTitle().string(), QString::fromStdString(Localizable::CodeVerify::retrieveCode()));
    EXPECT_THAT(reports, testing::Contains("VerificationFlush"));
    // The number is masked to its first three and last two digits: 13812345678 becomes
    // 138******78.
    EXPECT_EQ(page->descTitleLabel()->text().toStdString(), Localizable::CodeVerify::desc() + " +86 138******78");

    EXPECT_EQ(buttonGapBelow(page->codeInputView()), 32);
    // Completing a code calls the login function above, whose rejection reaches the page when the
    // loop is drained.
    page->viewModel()->didCompleteInput("111000");
    testLoop().drain();
    EXPECT_TRUE(page->errorLabel()->isVisibleTo(page->view()));
    // The button slides to its place.
    testLoop().advance(CodeInputViewController::kSlideDuration);
    EXPECT_EQ(buttonGapBelow(page->errorLabel()), 16);
    // A new edit hides the error line at once, but the button needs the slide's full duration to
    // return from 16 below that line to 32 below the boxes.
    page->viewModel()->inputChanged();
    EXPECT_FALSE(page->errorLabel()->isVisibleTo(page->view()));
    testLoop().advance(CodeInputViewController::kSlideDuration);
    EXPECT_EQ(buttonGapBelow(page->codeInputView()), 32);
}

} // namespace
