// The device management page offscreen, inside a common pop-up over a page as the tabbed home window shows it:
// the local record first, a row press, the action bar of a device in a session, renaming through the pop-up by
// typing and Return, and the removal's confirmation.

#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/SpinningButton.h"
#include "Module/DeviceManage/Model/DeviceManageListCellModel.h"
#include "Module/DeviceManage/View/DeviceManageBottomActionView.h"
#include "Module/DeviceManage/View/DeviceManageDetailView.h"
#include "Module/DeviceManage/View/DeviceManageIntroduceView.h"
#include "Module/DeviceManage/View/DeviceManageListRows.h"
#include "Module/DeviceManage/View/DeviceManageListView.h"
#include "Module/DeviceManage/View/DeviceManageView.h"
#include "Module/DeviceManage/ViewController/DeviceManageViewController.h"
#include "Module/Home/View/MyConputer/EditMyComputerNameView.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/DeviceManage/DeviceManageTestSupport.h"
#include "tests/support/DrawnTurn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <gmock/gmock.h>
#include <numbers>

namespace {

using namespace devicemanage_test;
using ::testing::ElementsAre;

void press(QWidget* target, QPoint at = {10, 10}) {
    QMouseEvent down(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

class DeviceManagePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.info.name = "Local Name";
        window.resize(1000, 700);
        home->view()->setParent(&window);
        home->view()->setGeometry(window.rect());
        window.show();
        page = std::make_shared<DeviceManageViewController>(world.services());
        page->view()->resize(DeviceManageViewController::kSize);
        auto input = std::make_shared<CommonPopupInput>();
        input->customViewController = page;
        input->customView = page->view();
        popup = std::make_shared<CommonPopup>(input);
        popup->show(*home);
        testLoop().advance(1);
    }
    void TearDown() override {
        popup->hide();
        testLoop().advance(1);
    }
    DeviceManageView& pageView() const { return *page->deviceManageView(); }
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (auto* row : pageView().listView()->rows())
            if (auto* cell = dynamic_cast<DeviceManageListCell*>(row))
                names.push_back(cell->cellModel()->deviceData->deviceID);
        return names;
    }
    DeviceManageListCell* row(const std::string& id) const {
        for (auto* r : pageView().listView()->rows())
            if (auto* cell = dynamic_cast<DeviceManageListCell*>(r);
                cell && cell->cellModel()->deviceData->deviceID == id)
                return cell;
        return nullptr;
    }
    void answerList() {
        world.answerList(reply("me",
                               {device("studio", 1, {"laptop"}), device("me", 4), device("laptop"),
                                device("free", 1, {}, DeviceStatus::disconnected)},
                               {device("phone", 2)}));
        world.answerDetail("me", {{Localizable::Home::Computer::name(), "me"}, {"CPU", "M2"}});
        testLoop().advance(1);
    }

    World world;
    QWidget window;
    std::shared_ptr<BaseViewController> home = std::make_shared<BaseViewController>();
    std::shared_ptr<DeviceManageViewController> page;
    std::shared_ptr<CommonPopup> popup;
};

TEST_F(DeviceManagePageTest, TheLocalRecordThenTheGroupedListWithThisComputerFirst) {
    auto* only = dynamic_cast<DeviceManageListCell*>(pageView().listView()->rows().at(1));
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->fill(), std::string("color-device-manage-list-item-bg-click"));
    EXPECT_EQ(pageView().detailView()->topTitle()->stringValue(), "Local Name");
    EXPECT_EQ(pageView().detailView()->shownRows().size(), 6u);
    EXPECT_FALSE(pageView().actionView()->isVisible());

    answerList();
    EXPECT_THAT(rowNames(), ElementsAre("me", "studio", "laptop", "free", "phone"));
    EXPECT_TRUE(row("me")->currentDeviceView()->isVisible());
    EXPECT_FALSE(row("studio")->currentDeviceView()->isVisible());
    EXPECT_EQ(row("me")->platformImageName(), "device_manage_ios_online");
    EXPECT_EQ(row("free")->platformImageName(), "device_manage_window_offline");
    EXPECT_EQ(pageView().detailView()->topTitle()->stringValue(), "name of me");
    EXPECT_FALSE(pageView().actionView()->isVisible());
}

TEST_F(DeviceManagePageTest, ADeviceInASessionCanNeitherBeRenamedNorRemoved) {
    answerList();
    press(row("studio"));
    // Highlighted at once; the pane follows the details.
    EXPECT_EQ(row("studio")->fill(), std::string("color-device-manage-list-item-bg-click"));
    EXPECT_EQ(row("me")->fill(), std::string("color-device-manage-list-item-bg-normal"));
    world.answerDetail("studio", {{Localizable::Home::Computer::name(), "studio"}, {"CPU", "Ryzen"}});
    auto& actions = *pageView().actionView();
    ASSERT_TRUE(actions.isVisible());
    EXPECT_FALSE(actions.deleteButton()->isEnabled());
    EXPECT_TRUE(actions.controlTitle()->isVisible());
    const auto& rows = pageView().detailView()->shownRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->editButton()->isVisible());
    EXPECT_FALSE(rows[0]->editButton()->isEnabled());
    EXPECT_FALSE(rows[1]->editButton()->isVisible());

    press(row("free"));
    world.answerDetail("free", {{Localizable::Home::Computer::name(), "free"}});
    EXPECT_TRUE(actions.deleteButton()->isEnabled());
    EXPECT_FALSE(actions.controlTitle()->isVisible());
    EXPECT_TRUE(pageView().detailView()->shownRows()[0]->editButton()->isEnabled());

    // The info button: the introduction, and no row stays highlighted.
    press(pageView().listView()->infoIcon());
    EXPECT_TRUE(pageView().introduceView()->isVisible());
    EXPECT_FALSE(pageView().detailView()->isVisible());
    for (const auto& id : rowNames())
        EXPECT_EQ(row(id)->fill(), std::string("color-device-manage-list-item-bg-normal")) << id;
}

TEST_F(DeviceManagePageTest, RenamingThroughThePopupByTypingAndReturn) {
    answerList();
    press(row("free"));
    world.answerDetail("free", {{Localizable::Home::Computer::name(), "free"}});
    world.calls.clear();
    press(pageView().detailView()->shownRows()[0]->editButton());
    testLoop().advance(1);
    auto* edit = page->editView();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->textInput()->text(), "name of free");
    edit->textInput()->clear();
    QTest::keyClicks(edit->textInput(), "Garage PC");
    EXPECT_EQ(edit->countTitle()->stringValue(), "9/40");
    QTest::keyClick(edit->textInput(), Qt::Key_Return);
    testLoop().advance(1);
    EXPECT_THAT(world.calls, ElementsAre("rename free Garage PC"));
    EXPECT_EQ(page->editPopup(), nullptr);
    world.renames.front().fulfill(DataResponse<DeviceModel>{});
    testLoop().drain();
    EXPECT_EQ(world.calls.back(), "list");
}

TEST_F(DeviceManagePageTest, TheEditPopupIsLetGoAfterItsDismissalAndANewOneIsKept) {
    answerList();
    const auto accept = [](const std::string&) { return true; };
    ASSERT_TRUE(page->showEditPopup("one", accept, {}));
    testLoop().advance(1);
    std::weak_ptr<CommonPopup> first = page->editPopup();
    bool aliveAfterCallBack = false;
    auto ownerCallBack = page->editPopup()->dismissFinishCallBack;
    page->editPopup()->dismissFinishCallBack = [first, ownerCallBack, seen = &aliveAfterCallBack] {
        auto kept = first;
        auto run = ownerCallBack;
        auto* flag = seen;
        run();
        *flag = !kept.expired();
    };
    page->closeEditPopup();
    testLoop().advance(1);
    EXPECT_TRUE(aliveAfterCallBack);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(page->editPopup(), nullptr);

    // A rename begun while the previous pop-up is still closing keeps its own pop-up.
    ASSERT_TRUE(page->showEditPopup("two", accept, {}));
    testLoop().advance(1);
    const auto closing = page->editPopup();
    page->closeEditPopup();
    ASSERT_TRUE(page->showEditPopup("three", accept, {}));
    const auto shown = page->editPopup();
    testLoop().advance(1);
    EXPECT_EQ(page->editPopup(), shown);
    ASSERT_NE(page->editView(), nullptr);
    EXPECT_EQ(page->editView()->textInput()->text(), "three");
    page->closeEditPopup();
    testLoop().advance(1);
    EXPECT_EQ(page->editPopup(), nullptr);
}

TEST_F(DeviceManagePageTest, RemovalAsksAndConfirmUnbinds) {
    answerList();
    press(row("free"));
    world.answerDetail("free", {{Localizable::Home::Computer::name(), "free"}});
    world.calls.clear();
    press(pageView().actionView()->deleteButton());
    QMessageBox* alert = nullptr;
    for (auto* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            alert = box;
    ASSERT_NE(alert, nullptr);
    const auto buttons = alert->buttons();
    ASSERT_EQ(buttons.size(), 2);
    QAbstractButton* confirm = nullptr;
    for (auto* b : buttons)
        if (b->text() == QString::fromStdString(Localizable::confirm()))
            confirm = b;
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    testLoop().drain();
    EXPECT_THAT(world.calls, ElementsAre("unbind free"));
}

// A click on the reload button turns its icon once, clockwise, over half a second: a quarter of the way in the icon
// is drawn a quarter turn round, and afterwards upright again.
TEST_F(DeviceManagePageTest, TheReloadIconIsDrawnTurnedMidSpin) {
    answerList();
    SpinningButton* icon = pageView().listView()->reloadIcon();
    const QImage upright = drawn_turn::draw(icon);
    press(icon, {4, 4});
    testLoop().advance(0.125);
    const double angle = icon->rotation();
    EXPECT_NEAR(angle, -std::numbers::pi / 2, 0.25);
    const QImage mid = drawn_turn::draw(icon);
    EXPECT_GT(drawn_turn::shapeMismatch(mid, upright), 0.2) << "the icon is drawn turned";
    EXPECT_LT(drawn_turn::shapeMismatch(mid, drawn_turn::turned(upright, angle)), 0.1);

    testLoop().advance(0.4);
    EXPECT_EQ(icon->rotation(), 0);
    EXPECT_LT(drawn_turn::shapeMismatch(drawn_turn::draw(icon), upright), 0.02);
}

} // namespace
