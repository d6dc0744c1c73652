// The list page over a card, against a scripted service and a record of the program's windows: what the page and
// its panel show and send for the user's searches, order choices, row menus, replace choices and desktop clicks.

#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/UI/CustomLabel.h"
#include "Module/ApplicationList/View/ApplicationListMoreMenuView.h"
#include "Module/ApplicationList/View/ApplicationListViewTable.h"
#include "Module/ApplicationList/View/ApplictaionSearchCell.h"
#include "Module/ApplicationList/View/ApplictaionSearchTextField.h"
#include "Module/ApplicationList/View/ApplictaionSearchTirpsCell.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/ApplicationList/ui/ApplicationListPageFixture.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <gmock/gmock.h>

using applist_test::app;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

ApplicationListViewModel::Applications threeApps() {
    return {app("a", "Alpha", 5), app("b", "Beta", 9, 1), app("c", "Charlie", 7)};
}

class PageTest : public ApplicationListPageTest {
protected:
    // Replaces the field's text as the user would: select all, delete, type.
    void type(const QString& text) {
        auto* field = list().searchEdit();
        field->setFocus();
        if (!field->text().isEmpty()) {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        QTest::keyClicks(field, text);
    }
    // The class of each row view in sight, top to bottom.
    [[nodiscard]] std::vector<std::string> rowKinds() const {
        std::vector<std::string> kinds;
        auto* table = list().tableView();
        for (int row = 0; row < table->rowCount(); ++row) {
            QWidget* view = table->viewAtRow(row);
            kinds.push_back(!view                                             ? "-"
                            : dynamic_cast<ApplictaionSearchCell*>(view)      ? "app"
                            : dynamic_cast<ApplictaionSearchTirpsCell*>(view) ? "tip"
                                                                              : "other");
        }
        return kinds;
    }
};

TEST_F(PageTest, OpeningReportsThePageFetchesWithReportingAndFillsTheTable) {
    open(DeviceLocalStatus::online, threeApps());
    EXPECT_THAT(lists.arguments, ElementsAre("GET /api/v1/app/list/of/device/pc"));
    EXPECT_THAT(reports, Contains("$AppViewScreen $title=app_list"));
    EXPECT_THAT(reports, Contains("show_app_list count_num=3 type_num=1 content_num=0"));
    EXPECT_THAT(rowKinds(), ElementsAre("app", "app", "app", "tip"));
    EXPECT_EQ(status(), Localizable::Application::lastOpenTime() + " [order]");
    EXPECT_TRUE(list().searchEdit()->hasFocus());
}

TEST_F(PageTest, TheStatusRowNamesTheOrderOrCountsTheResults) {
    struct Case {
        const char* what;
        QString search;
        ApplicationListOrderType order;
        bool popup;
        std::string expected;
    };
    using O = ApplicationListOrderType;
    const std::string time = Localizable::Application::lastOpenTime();
    const std::string letter = Localizable::Application::letterOrder();
    const Case cases[] = {
        {"no search", "", O::lastOpenTime, false, time + " [order]"},
        {"no search, letters", "", O::letter, false, letter + " [order]"},
        {"two found", "ha", O::lastOpenTime, false, Localizable::Application::Search::findResultCount(2)},
        {"none found", "zzz", O::letter, false, Localizable::Application::Search::findResultCount(0)},
        {"pop-up open while searching", "ha", O::letter, true, letter + " [order]"},
    };
    open(DeviceLocalStatus::online, threeApps());
    for (const auto& c : cases) {
        model->listDataOrderType = c.order;
        type(c.search);
        list().refreshStatusTitle();
        if (c.popup)
            list().clickOrderButton();
        EXPECT_EQ(status(), c.expected) << c.what;
        if (c.popup)
            list().setOrderPopupShown(false);
    }
}

TEST_F(PageTest, WhileSearchingAClickOnTheStatusTitleOpensNothing) {
    open(DeviceLocalStatus::online, threeApps());
    type("al");
    auto* title = list().orderTitle();
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_FALSE(list().isShowOrderViewPopup());
    type("");
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_TRUE(list().isShowOrderViewPopup());
    EXPECT_TRUE(list().orderViewPopup());
    // A click on the mask closes the list.
    QTest::mouseClick(list().maskView(), Qt::LeftButton);
    EXPECT_TRUE(card->childViewControllers().empty());
}

TEST_F(PageTest, TheDeleteButtonFollowsTheTextAndClearsTheSearch) {
    open(DeviceLocalStatus::online, threeApps());
    EXPECT_FALSE(list().deleteButton()->isVisible());
    type("zzz");
    EXPECT_TRUE(list().deleteButton()->isVisible());
    EXPECT_EQ(list().tableView()->rowCount(), 1);

    QTest::mouseClick(list().deleteButton(), Qt::LeftButton);
    EXPECT_FALSE(list().deleteButton()->isVisible());
    EXPECT_TRUE(list().searchEdit()->text().isEmpty());
    EXPECT_EQ(model->userSearchInput, "");
    EXPECT_THAT(rowKinds(), ElementsAre("app", "app", "app", "tip"));
    EXPECT_EQ(status(), Localizable::Application::lastOpenTime() + " [order]");
}

TEST_F(PageTest, ASearchEqualToTheStoredOneRebuildsNothing) {
    open(DeviceLocalStatus::online, threeApps());
    type("al");
    EXPECT_EQ(model->applictaionCellModelList.size(), 2u);
    list().clickDeleteButton();
    EXPECT_EQ(model->userSearchInput, "");
    const int afterClear = reloads;
    // Rows a rebuild would replace.
    model->applictaionCellModelList.clear();
    // Clearing the already empty field.
    list().clickDeleteButton();
    list().applySearchText(QString());
    EXPECT_EQ(reloads, afterClear);
    EXPECT_TRUE(model->applictaionCellModelList.empty());
    EXPECT_EQ(status(), Localizable::Application::lastOpenTime() + " [order]");
}

TEST_F(PageTest, TheOrderPopupIsLetGoOnlyAfterItsDismissal) {
    open(DeviceLocalStatus::online, threeApps());
    list().clickOrderButton();
    testLoop().advance(1);
    ASSERT_TRUE(list().orderViewPopup());
    std::weak_ptr<CommonPopup> shown = list().orderViewPopup();
    bool aliveAfterCallBack = false;
    auto ownerCallBack = list().orderViewPopup()->dismissFinishCallBack;
    list().orderViewPopup()->dismissFinishCallBack = [shown, ownerCallBack, seen = &aliveAfterCallBack] {
        auto kept = shown;
        auto run = ownerCallBack;
        auto* flag = seen;
        run();
        *flag = !kept.expired();
    };
    list().didSelectOrderType(ApplicationListOrderType::lastOpenTime);
    testLoop().advance(1);
    EXPECT_TRUE(aliveAfterCallBack);
    EXPECT_TRUE(shown.expired());
    EXPECT_FALSE(list().orderViewPopup());
}

TEST_F(PageTest, AnOrderChoiceReportsClosesThePopupAndResortsOnlyWhenNew) {
    struct Case {
        ApplicationListOrderType chosen;
        const char* event;
        int reloads;
    };
    const Case cases[] = {
        {ApplicationListOrderType::lastOpenTime, "click_app_list_time_sort", 0},
        {ApplicationListOrderType::letter, "click_app_list_alphabetical", 1},
    };
    open(DeviceLocalStatus::online, threeApps());
    for (const auto& c : cases) {
        reloads = 0;
        reports.clear();
        list().clickOrderButton();
        ASSERT_TRUE(list().orderViewPopup());
        list().didSelectOrderType(c.chosen);
        testLoop().advance(1);
        EXPECT_THAT(reports, ElementsAre(c.event)) << c.event;
        EXPECT_FALSE(list().isShowOrderViewPopup()) << c.event;
        EXPECT_FALSE(list().orderViewPopup()) << c.event;
        EXPECT_EQ(reloads, c.reloads) << c.event;
        EXPECT_EQ(model->listDataOrderType, c.chosen);
    }
    EXPECT_EQ(status(), Localizable::Application::letterOrder() + " [order]");
}

TEST_F(PageTest, GoToDesktopFollowsTheDeviceState) {
    struct Case {
        const char* what;
        DeviceLocalStatus status;
        bool controlOpen;
        std::vector<std::string> calls;
        bool toast;
    };
    const Case cases[] = {
        {"offline: a toast, nothing opened", DeviceLocalStatus::offline, false, {}, true},
        {"open window: brought forward", DeviceLocalStatus::hasConnectByLocal, true, {"focus pc"}, false},
        {"no window: a new one", DeviceLocalStatus::online, false, {"focus pc", "open pc"}, false},
    };
    for (const auto& c : cases) {
        open(c.status, threeApps());
        controlOpen = c.controlOpen;
        calls.clear();
        reports.clear();
        list().goToDesktop();
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_THAT(reports, ElementsAre("click_app_list_desktop")) << c.what;
        if (c.toast) {
            ASSERT_EQ(toast->shown.size(), 1u) << c.what;
            EXPECT_EQ(toast->shown[0].text, Localizable::Application::deviceOfflineNotOperation());
            EXPECT_EQ(toast->shown[0].level, ToastLevel::haveIconWithError);
            EXPECT_EQ(toast->shown[0].view, &list());
        } else {
            EXPECT_THAT(toast->shown, IsEmpty()) << c.what;
        }
        page->removeFromCard();
        testLoop().drain();
    }
}

TEST_F(PageTest, TheReplaceViewPinsOverTheChosenOneAndCountsAMissingChoiceAsCancel) {
    open(DeviceLocalStatus::online, threeApps());
    const auto seventh = app("s", "Seventh");
    const auto chosen = app("p1", "Pinned", 3, 1);
    struct Case {
        const char* what;
        std::shared_ptr<ApplicationItemModel> replaced;
        std::vector<std::string> sent;
        const char* event;
    };
    const Case cases[] = {
        {"no choice", nullptr, {}, "click_app_list_pinned_manage_cancel"},
        {"a choice",
         chosen,
         {"PUT /api/v1/app/s/of/device/pc/pin replace_dapp_id=p1"},
         "click_app_list_pinned_manage_change"},
    };
    for (const auto& c : cases) {
        pins.arguments.clear();
        reports.clear();
        list().showReplaceView(seventh, {chosen});
        ASSERT_TRUE(list().replacePopup()) << c.what;
        EXPECT_THAT(reports, ElementsAre("$AppViewScreen $title=app_list_pinned_manage"));
        list().didFinishReplace(seventh, c.replaced);
        // The pop-up fades out before it is gone.
        testLoop().advance(1);
        EXPECT_EQ(pins.arguments, c.sent) << c.what;
        EXPECT_EQ(reports.back(), c.event) << c.what;
        EXPECT_FALSE(list().replacePopup()) << c.what;
    }
}

TEST_F(PageTest, ARowClickLaunchesOrAsksToTakeTheDeviceOver) {
    struct Case {
        DeviceLocalStatus status;
        bool alert;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {DeviceLocalStatus::online, false, {"focus pc", "open pc"}},
        {DeviceLocalStatus::hasConnectByOther, true, {"open pc forced"}},
    };
    for (const auto& c : cases) {
        open(c.status, threeApps());
        calls.clear();
        reports.clear();
        model->userSearchInput = "a";
        auto* row = dynamic_cast<ApplictaionSearchCell*>(list().tableView()->viewAtRow(0));
        ASSERT_NE(row, nullptr);
        QTest::mousePress(row->background(), Qt::LeftButton);
        QTest::mouseRelease(row->background(), Qt::LeftButton);
        EXPECT_THAT(reports, ElementsAre("click_app_list_app state_string=searching type_bool=true state_bool=false"));
        QMessageBox* alert = nullptr;
        for (auto* widget : QApplication::allWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                alert = box;
        ASSERT_EQ(alert != nullptr, c.alert);
        if (alert) {
            EXPECT_EQ(alert->text().toStdString(), Localizable::Home::Device::openApplication());
            EXPECT_TRUE(calls.empty());
            for (auto* button : alert->buttons())
                if (button->text().toStdString() == Localizable::Home::Device::takeOverAndOpenApplication())
                    button->click();
        }
        EXPECT_EQ(calls, c.calls);
        page->removeFromCard();
        testLoop().drain();
    }
}

TEST_F(PageTest, TheMoreButtonOpensTheRowMenuAndItsClosingIsReported) {
    open(DeviceLocalStatus::online, threeApps());
    auto* row = dynamic_cast<ApplictaionSearchCell*>(list().tableView()->viewAtRow(0));
    ASSERT_NE(row, nullptr);
    reports.clear();
    QTest::mouseClick(row->moreButton(), Qt::LeftButton);
    EXPECT_THAT(reports, ElementsAre("click_app_list_settings state_string=default type_bool=true state_bool=false"));
    EXPECT_EQ(model->currentMenuApplication, row->cellModel()->application);
    auto* menu = list().menuView();
    ASSERT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->data().toInt(), int(ApplicationListMenuAction::unpin));
    EXPECT_EQ(row->moreButton()->buttonState(), Ruvane::MacButton::State::active);
    // The menu sits under the button, centred on it.
    const QPoint button = row->moreButton()->mapToGlobal(row->moreButton()->rect().center());
    EXPECT_NEAR(menu->geometry().center().x(), button.x(), 60);
    EXPECT_GT(menu->geometry().top(), button.y());

    menu->hide();
    EXPECT_THAT(reports, Contains("click_app_list_settings_cancel"));
    EXPECT_EQ(row->moreButton()->buttonState(), Ruvane::MacButton::State::normal);
}

TEST_F(PageTest, ARowPastTheEndIsAnEmptyViewOfNoHeight) {
    open(DeviceLocalStatus::online, threeApps());
    const int rows = list().numberOfRows();
    ASSERT_EQ(rows, 4);
    EXPECT_EQ(list().heightOfRow(rows - 1), ApplicationListView::kTipRowHeight);
    for (int row : {rows, rows + 5, -1}) {
        EXPECT_EQ(list().heightOfRow(row), 0) << row;
        QWidget* view = list().viewForRow(row);
        EXPECT_NE(view, nullptr);
        EXPECT_EQ(dynamic_cast<ApplictaionSearchCell*>(view), nullptr);
        delete view;
    }
}

TEST_F(PageTest, PinResultsAndErrorsBecomeToastsAndTheListIsFetchedAgain) {
    open(DeviceLocalStatus::online, threeApps());
    model->currentMenuApplication = (*model->currentDeviceApplication)[1];
    list().clickMenuAction(ApplicationListMenuAction::pin);
    EXPECT_THAT(reports, Contains("click_app_list_pinned type_string=pinned"));
    pins.fulfill({});
    list().clickMenuAction(ApplicationListMenuAction::unpin);
    pins.fulfill({});
    list().clickMenuAction(ApplicationListMenuAction::unpin);
    pins.reject(Error("transport", 7, "unreachable"));
    model->fetchApplicationList(false);
    lists.reject(Error("transport", 7, "down"));

    std::vector<std::string> shown;
    for (const auto& t : toast->shown) {
        shown.push_back(t.text);
        EXPECT_EQ(t.view, page->view());
    }
    EXPECT_THAT(shown,
                ElementsAre(Localizable::Home::Device::appPinnedSuccess(),
                            Localizable::Home::Device::cancelAppPinnedSuccess(), "error unreachable", "error down"));
    // Each success fetched the list again, silently.
    EXPECT_EQ(lists.arguments.size(), 4u);
}

TEST_F(PageTest, TheCloseButtonTakesThePageOffTheCard) {
    HomeDeviceViewKit::shared().hasApplicationList = true;
    open(DeviceLocalStatus::online, threeApps());
    std::weak_ptr<ApplicationListViewController> weak = page;
    auto* close = page->applicationListView()->closeButton();
    page.reset();
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(HomeDeviceViewKit::shared().hasApplicationList);
    EXPECT_TRUE(card->childViewControllers().empty());
    // Alive until the main queue's next turn, as the click came from inside it.
    EXPECT_FALSE(weak.expired());
    testLoop().drain();
    EXPECT_TRUE(weak.expired());
}

} // namespace
