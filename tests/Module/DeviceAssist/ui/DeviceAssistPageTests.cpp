// The assistance page on Qt, driven by real key and pointer events: the field rules, the start button and Return,
// the history drop-down and the one-time tip.

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/CommonPopoverHandle.h"
#include "Extension/RotatingImageView.h"
#include "Module/Assistance/View/AssistanceHistoryView.h"
#include "Module/Assistance/View/AssistanceHistoryViewCell.h"
#include "Module/Assistance/View/AssistanceTextField.h"
#include "Module/Assistance/View/NoUserInteractionLabel.h"
#include "Module/DeviceAssist/Manager/AssistanceHistoryManager.h"
#include "Module/DeviceAssist/View/DeviceAssistView.h"
#include "Module/DeviceAssist/ViewController/DeviceAssistViewController.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/Popover.h"
#include "Ruvane/TextField.h"
#include "tests/Common/Storage/StorageTestFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

class DeviceAssistPageTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // The tip has been seen: these tests are about the form.
        KeyValueStorageManager::shared().showAssistanceGuide.set(true);
    }
    void TearDown() override {
        page.reset();
        testLoop().drain();
        QApplication::processEvents();
        StorageTest::TearDown();
    }

    void open() {
        page = std::make_shared<DeviceAssistViewController>();
        page->view()->resize(681, 632);
        page->viewWillAppear();
        page->view()->show();
        page->viewDidAppear();
        QApplication::setActiveWindow(page->view());
        view().layoutSubtreeIfNeeded();
        view().connectDevice = [this](const std::string& id, const std::string& code) {
            starts.push_back(id + "/" + code);
        };
    }
    static void signIn(const std::string& userId) { UserManager::shared().userID.set(userId); }

    DeviceAssistView& view() const { return *page->deviceAssistView(); }
    AssistanceTextField& idField() const { return *view().deviceIdTextField(); }
    AssistanceTextField& codeField() const { return *view().deviceCodeTextField(); }
    static void click(QWidget* widget, QPoint at = {}) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    }
    static void paste(QLineEdit& field, const QString& text) {
        QApplication::clipboard()->setText(text);
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    }
    void fillValidForm() {
        click(&idField());
        QTest::keyClicks(&idField(), "123456789");
        click(&codeField());
        QTest::keyClicks(&codeField(), "K7Q2M9X4");
    }

    std::shared_ptr<DeviceAssistViewController> page;
    std::vector<std::string> starts;
};

TEST_F(DeviceAssistPageTest, PastedAndTypedTextKeepsOnlyWhatTheFieldAccepts) {
    open();
    paste(idField(), "12 3-4567890");
    EXPECT_EQ(idField().text(), "123456789");
    EXPECT_TRUE(view().deviceIdPlaceholderText()->isHidden());
    EXPECT_FALSE(view().clearDeviceIdButton()->isHidden());

    paste(codeField(), "ab-c1d2e3f");
    EXPECT_EQ(codeField().text(), "ABC1D2E3");
    QTest::keyClicks(&idField(), "x");
    EXPECT_EQ(idField().text(), "123456789") << "a letter in the id field vanishes";
}

TEST_F(DeviceAssistPageTest, TheEighthCodeCharacterEnablesTheStartButtonAndWhitensItsTitle) {
    open();
    click(&idField());
    QTest::keyClicks(&idField(), "123456789");
    click(&codeField());
    QTest::keyClicks(&codeField(), "K7Q2M9X");
    EXPECT_FALSE(view().connectButton()->isEnabled());
    EXPECT_EQ(view().connectButtonTitle()->textColor(), Colors::Black_30.color());
    QTest::keyClicks(&codeField(), "4");
    EXPECT_TRUE(view().connectButton()->isEnabled());
    EXPECT_EQ(view().connectButtonTitle()->textColor(), QColor(Qt::white));

    click(view().clearDeviceIdButton());
    EXPECT_EQ(idField().text(), "");
    EXPECT_EQ(codeField().text(), "") << "clearing the id clears the code";
    EXPECT_FALSE(view().connectButton()->isEnabled());
    EXPECT_FALSE(view().deviceCodePlaceholderText()->isHidden());
}

TEST_F(DeviceAssistPageTest, ReturnStartsOnlyAValidFormOnceAndOnlyInItsOwnWindow) {
    open();
    click(&idField());
    QTest::keyClicks(&idField(), "123456789");
    QTest::keyClick(&idField(), Qt::Key_Return);
    EXPECT_TRUE(starts.empty()) << "the button is disabled";

    click(&codeField());
    QTest::keyClicks(&codeField(), "K7Q2M9X4");
    QTest::keyClick(&codeField(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(starts.empty()) << "the keypad's Enter is not Return";

    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_Return);
    EXPECT_TRUE(starts.empty()) << "a Return in another window";

    QTest::keyClick(&codeField(), Qt::Key_Return);
    EXPECT_THAT(starts, ElementsAre("123456789/K7Q2M9X4"));
    page->setConnecting(true);
    EXPECT_TRUE(view().connectButtonTitle()->isHidden());
    EXPECT_FALSE(view().progressIndicator()->isHidden());
    QTest::keyClick(&codeField(), Qt::Key_Return);
    click(view().connectButton());
    EXPECT_EQ(starts.size(), 1u) << "nothing starts while connecting";

    page->setConnecting(false);
    page->stopListen();
    QTest::keyClick(&codeField(), Qt::Key_Return);
    EXPECT_EQ(starts.size(), 1u) << "no monitor once the window resigned key";
    page->startLocalMonitor();
    click(view().connectButton());
    EXPECT_EQ(starts.size(), 2u);
}

TEST_F(DeviceAssistPageTest, TheHistoryListOffersPartnersNewestFirstAndRefillsTheirCodes) {
    signIn("10001");
    AssistanceHistoryManager::addHistory("111111111", "AAAA1111", "10001");
    AssistanceHistoryManager::addHistory("222222222", std::nullopt, "10001");
    AssistanceHistoryManager::addHistory("333333333", "CCCC3333", "10001");
    open();
    ASSERT_FALSE(view().historyButton()->isHidden());
    ASSERT_TRUE(view().historyView()->isHidden());

    click(view().historyButton());
    ASSERT_TRUE(view().historyView()->isVisible());
    std::vector<std::string> ids;
    for (auto* row : view().historyView()->rows())
        ids.push_back(row->assistanceCode());
    EXPECT_THAT(ids, ElementsAre("333333333", "222222222", "111111111"));
    EXPECT_EQ(view().historyView()->height(), 84);
    EXPECT_EQ(view().historyView()->rows().front()->geometry().height(), 24);
    EXPECT_GT(view().historyView()->rows().front()->width(), 150) << "rows fill the list";

    // A press chooses at once, whatever the release does.
    QTest::mousePress(view().historyView()->rows()[2], Qt::LeftButton);
    EXPECT_TRUE(view().historyView()->isHidden());
    EXPECT_EQ(idField().text(), "111111111");
    EXPECT_EQ(codeField().text(), "AAAA1111");
    EXPECT_TRUE(view().connectButton()->isEnabled());

    click(view().historyButton());
    QTest::mousePress(view().historyView()->rows()[1], Qt::LeftButton);
    EXPECT_EQ(idField().text(), "222222222");
    EXPECT_EQ(codeField().text(), "") << "no stored code";
    EXPECT_FALSE(view().deviceCodePlaceholderText()->isHidden());
    EXPECT_FALSE(view().connectButton()->isEnabled());

    // Focus in a field closes an open list; a click on the list's background does not.
    click(view().historyButton());
    click(view().historyView(), QPoint(2, 2));
    EXPECT_TRUE(view().historyView()->isVisible());
    click(&codeField());
    EXPECT_TRUE(view().historyView()->isHidden());
}

TEST_F(DeviceAssistPageTest, DeletingTheLastPartnerClosesTheListAndHidesItsButton) {
    signIn("10001");
    AssistanceHistoryManager::addHistory("111111111", "AAAA1111", "10001");
    AssistanceHistoryManager::addHistory("222222222", "BBBB2222", "10001");
    open();
    click(view().historyButton());
    ASSERT_EQ(view().historyView()->rows().size(), 2u);
    view().historyView()->rows()[0]->clickDeleteButton();
    QApplication::processEvents();
    ASSERT_EQ(view().historyView()->rows().size(), 1u);
    EXPECT_EQ(view().historyView()->rows()[0]->assistanceCode(), "111111111");
    EXPECT_EQ(view().historyView()->height(), 34);
    EXPECT_FALSE(AssistanceHistoryManager::loadDeviceCodes().contains("222222222"));

    view().historyView()->rows()[0]->clickDeleteButton();
    QApplication::processEvents();
    EXPECT_TRUE(view().historyView()->isHidden());
    EXPECT_TRUE(view().historyButton()->isHidden());
    EXPECT_FALSE(AssistanceHistoryManager::hasHistory("10001"));
}

TEST_F(DeviceAssistPageTest, NobodySignedInHidesTheHistoryButton) {
    open();
    EXPECT_TRUE(view().historyButton()->isHidden());
}

TEST_F(DeviceAssistPageTest, TheTipShowsOnceAndIgnoresOutsideClicksForTwoSeconds) {
    KeyValueStorageManager::shared().showAssistanceGuide.set(false);
    open();
    auto* handle = view().guideViewPopup();
    ASSERT_TRUE(handle);
    auto& popover = handle->popover();
    EXPECT_TRUE(popover.isShown());
    EXPECT_EQ(popover.behavior, Ruvane::Popover::Behavior::applicationDefined);
    testLoop().advance(2);
    EXPECT_EQ(popover.behavior, Ruvane::Popover::Behavior::transient);

    popover.performClose();
    QApplication::processEvents();
    EXPECT_TRUE(KeyValueStorageManager::shared().showAssistanceGuide.get());
    page->viewDidAppear();
    EXPECT_EQ(view().guideViewPopup(), nullptr) << "never again";
}

TEST_F(DeviceAssistPageTest, AClickOnAPlaceholderEditsTheFieldBeneath) {
    open();
    click(view().deviceCodePlaceholderText());
    EXPECT_TRUE(codeField().hasFocus());
}

// The code field's own rules.
TEST(AssistanceTextFieldTest, OutlinesCursorsAndTheTextRectangle) {
    struct Case {
        QSizeF size;
        bool rounded;
    };
    for (const auto& c : {Case{{179, 27}, true}, Case{{9.5, 27}, false}, Case{{179, 9}, false}, Case{{10, 10}, true}})
        EXPECT_EQ(AssistanceTextField::drawsRoundedOutline(c.size, 5), c.rounded)
            << c.size.width() << "x" << c.size.height();

    AssistanceTextField field;
    field.resize(336, 36);
    field.buttonFrames = {QRect(280, 0, 60, 36)};
    EXPECT_EQ(field.cursorAt({279, 10}), Qt::IBeamCursor);
    EXPECT_EQ(field.cursorAt({280, 10}), Qt::ArrowCursor);
    EXPECT_EQ(field.cursorAt({335, 35}), Qt::ArrowCursor);
}

} // namespace
