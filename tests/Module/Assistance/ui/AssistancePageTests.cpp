// The older assistance page on Qt: what differs from the home window's page, driven by real key and mouse events.

#include "Common/Popup/CommonPopTopBar.h"
#include "Common/Storage/UserManager.h"
#include "Module/Assistance/View/AssistanceHistoryView.h"
#include "Module/Assistance/View/AssistanceHistoryViewCell.h"
#include "Module/Assistance/View/AssistanceTextField.h"
#include "Module/Assistance/View/AssistanceView.h"
#include "Module/Assistance/View/NoUserInteractionLabel.h"
#include "Module/Assistance/ViewController/AssistanceViewController.h"
#include "Module/DeviceAssist/Manager/AssistanceHistoryManager.h"
#include "Ruvane/MacButton.h"
#include "tests/Common/Storage/StorageTestFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <gmock/gmock.h>

namespace {

class AssistancePageTest : public StorageTest {
protected:
    void open() {
        page = std::make_shared<AssistanceViewController>();
        page->view()->resize(420, 458);
        page->view()->show();
        view().layoutSubtreeIfNeeded();
        view().connectDevice = [this](const std::string& id, const std::string& code) {
            starts.push_back(id + "/" + code);
        };
    }
    void TearDown() override {
        page.reset();
        QApplication::processEvents();
        StorageTest::TearDown();
    }
    AssistanceView& view() const { return *page->assistanceView(); }

    std::shared_ptr<AssistanceViewController> page;
    std::vector<std::string> starts;
};

TEST_F(AssistancePageTest, TheCodeKeepsItsCaseAndAStartRunsAgainWhileOneIsRunning) {
    open();
    QTest::mouseClick(view().deviceIdTextField(), Qt::LeftButton);
    QTest::keyClicks(view().deviceIdTextField(), "12 3-45x6789");
    EXPECT_EQ(view().deviceIdTextField()->text(), "123456789");
    QTest::mouseClick(view().deviceCodeTextField(), Qt::LeftButton);
    QTest::keyClicks(view().deviceCodeTextField(), "ab-Cd 12 34");
    EXPECT_EQ(view().deviceCodeTextField()->text(), "abCd1234");
    ASSERT_TRUE(view().connectButton()->isEnabled());

    QTest::keyClick(view().deviceCodeTextField(), Qt::Key_Return);
    EXPECT_TRUE(starts.empty()) << "this page has no Return binding";
    QTest::mouseClick(view().connectButton(), Qt::LeftButton);
    page->setConnecting(true);
    EXPECT_TRUE(view().connectButtonTitle()->isHidden());
    QTest::mouseClick(view().connectButton(), Qt::LeftButton);
    EXPECT_EQ(starts, (std::vector<std::string>{"123456789/abCd1234", "123456789/abCd1234"}));
}

TEST_F(AssistancePageTest, ChoosingAPartnerFillsOnlyTheIdAndTheButtonSwapsItsImage) {
    UserManager::shared().userID.set(std::string("10001"));
    AssistanceHistoryManager::addHistory("111111111", "AAAA1111", "10001");
    open();
    QTest::mouseClick(view().deviceCodeTextField(), Qt::LeftButton);
    QTest::keyClicks(view().deviceCodeTextField(), "zz");
    ASSERT_FALSE(view().historyButton()->isHidden());
    QTest::mouseClick(view().historyButton(), Qt::LeftButton);
    ASSERT_TRUE(view().historyView()->isVisible());
    EXPECT_EQ(view().historyView()->width(), 340);
    EXPECT_TRUE(view().historyButton()->isSelected());
    QTest::mousePress(view().historyView()->rows().front(), Qt::LeftButton);
    EXPECT_TRUE(view().historyView()->isHidden());
    EXPECT_FALSE(view().historyButton()->isSelected());
    EXPECT_EQ(view().deviceIdTextField()->text(), "111111111");
    EXPECT_EQ(view().deviceCodeTextField()->text(), "zz") << "the code is left as it is";
}

TEST_F(AssistancePageTest, TheArrowShowsOverTheButtonsAtTheFieldsRightEnds) {
    open();
    EXPECT_EQ(view().deviceIdTextField()->size(), QSize(336, 36));
    EXPECT_EQ(view().deviceIdTextField()->cursorAt({279, 18}), Qt::IBeamCursor);
    EXPECT_EQ(view().deviceIdTextField()->cursorAt({280, 18}), Qt::ArrowCursor);
    EXPECT_EQ(view().deviceCodeTextField()->cursorAt({307, 18}), Qt::IBeamCursor);
    EXPECT_EQ(view().deviceCodeTextField()->cursorAt({308, 18}), Qt::ArrowCursor);
}

TEST_F(AssistancePageTest, CloseOutsideAPopupStillTellsTheOpener) {
    open();
    int closed = 0;
    page->closeAssistance = [&] { ++closed; };
    view().topBar()->clickCloseButton();
    EXPECT_EQ(closed, 1);
}

} // namespace
