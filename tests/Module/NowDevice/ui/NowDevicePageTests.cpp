// The device page on Qt against a stand-in home and scripted requests: which alert a click raises, the More menu
// per device, the top zone's placement, the popups it keeps, and the wake-up texts on the card.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/UI/BaseViewController.h"
#include "Module/DeviceInfo/ViewController/RenameDeviceViewController.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanButton.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanTipsLabel.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/NowDevice/ViewController/NowDeviceMoreMenu.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Resources/Localizable.h"
#include "Ruvane/TextField.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <gmock/gmock.h>
#include <map>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// Plays the home for the page. The page reaches it through its delegate, while it holds the page
// weakly, so neither keeps the other alive. The overrides with empty bodies swallow their calls; a
// test that needs one of them must record it first.
class FakeHome final : public SpiltHomeBaseDelegate {
public:
    void addListen(const std::shared_ptr<SpiltHomeBaseProtocol>&) override {}
    void removeListen(const SpiltHomeBaseProtocol*) override {}
    void showPage(const SwitchDeviceItemData&) override {}
    // Tells the page first, so that it can drop its entry for the sheet, and only then lets the
    // host dismiss the sheet. The pointer form of any_cast gives null unless the event holds
    // exactly a Ruvane::ViewController*, so an event with another value, or with a pointer to a
    // derived type, stops after the first step.
    void dismissPresentedPages(const SpiltHomeEvent& event) override {
        if (auto listener = page.lock())
            listener->receivePopupEvent(event);
        if (const auto* sheet = std::any_cast<Ruvane::ViewController*>(&event.value))
            host->dismissViewController(*sheet);
    }
    void handleViewModelCallback(SpiltHomeViewModelCallbackType) override {}
    void retryHomeConnection() override {}
    [[nodiscard]] std::optional<SpiltHomeConnectionState> homeConnectionState() const override { return state; }
    Ruvane::ViewController& presentingController() override { return *host; }

    // Starts as normal so that a click on the card can open a window. A test that wants the
    // refusal changes it before clicking.
    std::optional<SpiltHomeConnectionState> state = SpiltHomeConnectionState::normal;
    std::shared_ptr<BaseViewController> host = std::make_shared<BaseViewController>();
    std::weak_ptr<SpiltHomeBaseProtocol> page;
};

// Sets both status fields from one argument so that they agree: offline gives disconnected, and
// every other status gives connected. All devices share the id dev-tv-01, which the tests expect
// in opened and use as the key of wakeOnLanData.
std::shared_ptr<DeviceModel> device(DeviceLocalStatus status, std::vector<ParticipantsInfo> controllers = {}) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = "dev-tv-01";
    d->alias = "Living Room TV";
    d->status.wrappedValue =
        status == DeviceLocalStatus::offline ? DeviceStatus::disconnected : DeviceStatus::connected;
    d->localStatus = status;
    d->participantsInfo = std::move(controllers);
    return d;
}

ParticipantsInfo controller(const std::string& client, std::int64_t type) {
    ParticipantsInfo info;
    info.clientId = client;
    info.alias = "Laptop " + client;
    info.connectTypeRaw = type;
    return info;
}

// Looks through every widget of the application, because an alert need not be a child of the test
// window. A closed box may still exist until it is deleted, so only a visible one counts. Null
// means that no alert is up.
QMessageBox* shownAlert() {
    for (auto* widget : QApplication::allWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Builds a fresh page over scripted services for each test. What the page asks for ends up in
// opened, reports and wakes, so a test acts on the page and then reads those lists.
class NowDevicePageTest : public testing::Test {
protected:
    void SetUp() override {
        // Work left in the loop by an earlier test has to run before the shared data is cleared,
        // or it could write into the new test's data.
        testLoop().drain();
        auto& data = SpiltHomeDeviceData::shared();
        data.clearData();
        // The device data is one shared object for the whole process. Empty rooms and requests
        // keep the page off the program's own ones; TearDown puts those back.
        data.setRooms({});
        data.setRequests({});
        StatisticsEvent::setReportObserver(
            [this](std::string_view id, const std::vector<StatisticsParam>&) { reports.emplace_back(id); });
        NowDeviceServices services;
        // Keeps only the promise of the pair and drops its resolver, so no test here can answer
        // the request for applications.
        services.pinnedApps = [](const std::string&) {
            return Promise<DataResponse<ApplicationListResponse>>::pending().first;
        };
        // The resolver is kept so that a test decides when, and with what, the wake request is
        // answered.
        services.wakeOnLan = [this](const std::string&) {
            auto [promise, resolver] = Promise<DataResponse<WakeOnLanReqModel>>::pending();
            wakes.push_back(resolver);
            return promise;
        };
        services.networkReachable = [] { return true; };
        HomeDeviceWindows windows;
        // Reports that there was no window to bring forward, so a click that is let through shows
        // up as a call of openControlWindow.
        windows.focusControlWindow = [](const std::string&) { return false; };
        windows.openControlWindow = [this](const ConnectDeviceInput& input, std::function<void()>) {
            opened.push_back(input.deviceId.value_or(""));
        };
        // The prefix tells a file window from a control window of the same device in the one list.
        windows.openFileWindow = [this](const ConnectDeviceInput& input) {
            opened.push_back("files " + input.deviceId.value_or(""));
        };
        page = std::make_shared<NowDeviceController>(NowDeviceViewModel::make(services, windows));
        home->page = page;
        page->setSpiltHomeBaseVCDelegate(home);
        window.resize(680, 680);
        // The view fills the window at a known size, since the placement tests compute positions
        // from it. The window must also be shown: a child widget reports isVisible only when its
        // parents are visible.
        page->view()->setParent(&window);
        page->view()->setGeometry(0, 0, 680, 680);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
    void TearDown() override {
        // Alerts are searched for across the application, so one left open here would be found by
        // the next test. The loop ends when no visible box is left.
        while (auto* alert = shownAlert())
            alert->close();
        page->clearPopups();
        testLoop().drain();
        // The observer captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        StatisticsEvent::setReportObserver(nullptr);
        SpiltHomeDeviceData::shared().clearData();
        SpiltHomeDeviceData::shared().setRooms(SpiltHomeDeviceData::programRooms());
        SpiltHomeDeviceData::shared().setRequests(SpiltHomeDeviceData::programRequests());
        // A Qt parent deletes its children. Taking the view out of the window leaves its lifetime
        // to the page.
        page->view()->setParent(nullptr);
    }

    // Selecting a device is not enough to show it; the page reads the selection in reloadData. The
    // drain then runs whatever the reload has queued, so positions and texts can be checked right
    // after this call.
    void show(const std::shared_ptr<DeviceModel>& shown) {
        SpiltHomeDeviceData::shared().setCurrentSelectDevice(shown);
        page->reloadData();
        testLoop().drain();
    }
    // The centre of the hover view is mapped into the card's coordinates because the event is sent
    // to the card itself, not to the child under the pointer. Unlike clickBar this does not drain,
    // so a test does that itself where the result comes later.
    void clickCard() const {
        auto* card = page->desktopView();
        QTest::mouseClick(card, Qt::LeftButton, {}, card->hoverView()->mapTo(card, card->hoverView()->rect().center()));
    }
    void clickBar() const {
        auto* bar = page->controllingMiniView();
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(60, bar->height() / 2));
        // The bar acts once the click is over.
        testLoop().drain();
    }
    [[nodiscard]] int cardTop() const { return page->desktopView()->geometry().top(); }
    // Runs an animation to its end state at once.
    static void finish(QAbstractAnimation* animation) {
        // Qt stops an animation when its current time reaches the total duration, and the animated
        // properties then hold their end values. No real time has to pass.
        animation->setCurrentTime(animation->totalDuration());
        EXPECT_EQ(animation->state(), QAbstractAnimation::Stopped);
    }

    QWidget window;
    std::shared_ptr<FakeHome> home = std::make_shared<FakeHome>();
    std::shared_ptr<NowDeviceController> page;
    std::vector<std::string> opened;
    std::vector<std::string> reports;
    // One resolver for each wake request, in the order of the requests.
    std::vector<Resolver<DataResponse<WakeOnLanReqModel>>> wakes;
};

TEST_F(NowDevicePageTest, APageShowsNothingUntilItIsReloadedWithASelectedDevice) {
    EXPECT_TRUE(page->scrollView()->isHidden());
    // SetUp has cleared the selection, so this reload finds no device and has to leave the page
    // hidden.
    page->reloadData();
    EXPECT_TRUE(page->scrollView()->isHidden());
    show(device(DeviceLocalStatus::online));
    EXPECT_FALSE(page->scrollView()->isHidden());
}

TEST_F(NowDevicePageTest, ADeviceSomeoneElseUsesAsksBeforeTakingOverAndCancelOpensNothing) {
    show(device(DeviceLocalStatus::hasConnectByOther, {controller("c1", 1)}));
    clickCard();
    auto* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), text(Localizable::Home::Device::takeOverCurrentRemoteController()));
    // The literal is checked besides the resource, because comparing the resource with itself
    // would not notice a changed text.
    EXPECT_EQ(alert->text(), "Someone else is using this device. Take over?");
    ASSERT_NE(page->popup(NowDeviceController::closeConnectByOtherTag), nullptr);
    ASSERT_EQ(alert->buttons().size(), 2);
    // The button is picked by its text, so the test does not depend on the order in which the
    // platform lays out the buttons.
    for (auto* button : alert->buttons())
        if (button->text() == text(Localizable::Alert::no()))
            button->click();
    testLoop().drain();
    EXPECT_THAT(opened, IsEmpty());
    EXPECT_EQ(page->popup(NowDeviceController::closeConnectByOtherTag), nullptr);
}

TEST_F(NowDevicePageTest, ClickingTheCardWhileTheHomeConnectionIsNotUpOpensNoWindow) {
    // Each round closes its alert and drains before the next, otherwise the second state could
    // pass on the alert of the first.
    for (auto state : {SpiltHomeConnectionState::connecting, SpiltHomeConnectionState::error}) {
        home->state = state;
        show(device(DeviceLocalStatus::online));
        clickCard();
        testLoop().drain();
        auto* alert = shownAlert();
        ASSERT_NE(alert, nullptr) << stateName(state);
        EXPECT_EQ(alert->text(), "Can't Connect Right Now");
        alert->close();
        testLoop().drain();
    }
    EXPECT_THAT(opened, IsEmpty());
    // The same click with the connection up opens the window, which shows that the earlier clicks
    // did hit the card and were held back by the state alone.
    home->state = SpiltHomeConnectionState::normal;
    clickCard();
    EXPECT_THAT(opened, ElementsAre("dev-tv-01"));
}

TEST_F(NowDevicePageTest, TheMoreMenuOffersWhatTheDeviceAllowsAndIsKeptWhileOpen) {
    struct Case {
        std::shared_ptr<DeviceModel> device;
        std::vector<std::string> items;
        bool removable;
    };
    auto wakeable = device(DeviceLocalStatus::offline);
    wakeable->supportWOL = true;
    using namespace Localizable::NowDevice;
    // An offline device with supportWOL gets no wake item in the menu, as its card carries the
    // wake button; without the flag the item is there. A device in use by someone else still lists
    // Remove, but disabled, so removable is checked apart from the items.
    const std::vector<Case> cases = {
        {device(DeviceLocalStatus::online), {More::restart(), More::rename(), More::remove()}, true},
        {wakeable, {More::rename(), More::remove()}, true},
        {device(DeviceLocalStatus::offline), {wakeOnLan(), More::rename(), More::remove()}, true},
        {device(DeviceLocalStatus::hasConnectByOther, {controller("c1", 1)}),
         {More::restart(), More::rename(), More::remove()},
         false},
    };
    for (const auto& c : cases) {
        show(c.device);
        page->desktopView()->clickMoreButtonCallBack(*page->desktopView());
        auto* menu = page->currentMoreMenu();
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> shown;
        // Actions that do not apply stay in the menu as hidden ones, so only visible ones are
        // collected. The comparison of the vectors covers their order too.
        for (auto* action : menu->actions())
            if (action->isVisible())
                shown.push_back(action->text().toStdString());
        EXPECT_EQ(shown, c.items);
        EXPECT_EQ(menu->removeItem()->isEnabled(), c.removable);
        ASSERT_NE(page->popup(NowDeviceController::moreMenuTag), nullptr);
        // The entry goes when the menu closes, and the drain gives that a chance to happen before
        // the next case opens its own menu.
        menu->close();
        testLoop().drain();
        EXPECT_EQ(page->popup(NowDeviceController::moreMenuTag), nullptr);
    }
}

TEST_F(NowDevicePageTest, TheCardSitsUnderTheControllersAndMovesUpWhenTheyLeave) {
    show(device(DeviceLocalStatus::hasConnectByOther, {controller("c1", 1), controller("c2", 2)}));
    ASSERT_THAT(page->preDisplayPartViews(), ElementsAre(page->controllingMiniView(), page->controllingListView()));
    // QRect::bottom() is top + height - 1, so one is added to get the edge where the next view may
    // begin: a bar at 0 with height 40 has bottom 39 and edge 40.
    const int barBottom = page->controllingMiniView()->geometry().bottom() + 1;
    EXPECT_EQ(page->controllingListView()->height(), 0);
    EXPECT_EQ(cardTop(), barBottom + 16);
    const int listHeight = int(page->controllingListView()->contentHeight());
    ASSERT_GT(listHeight, 0);
    clickBar();
    // The list opens in one 0.3 s group that moves the list, the card and the applications together.
    auto* opening = qobject_cast<QParallelAnimationGroup*>(page->controllingListAnimation());
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->state(), QAbstractAnimation::Running);
    EXPECT_EQ(opening->duration(), 300);
    // End places are keyed by the moved widget, so the checks do not depend on the order of the
    // animations in the group.
    std::map<QObject*, QRect> ends;
    for (int i = 0; i < opening->animationCount(); ++i) {
        auto* move = qobject_cast<QPropertyAnimation*>(opening->animationAt(i));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->propertyName(), "geometry");
        ends[move->targetObject()] = move->endValue().toRect();
    }
    EXPECT_EQ(ends.at(page->controllingListView()).height(), listHeight);
    // With a bar edge of 60 and a list of 100, the card ends at 60 + 100 + 16 = 176 and the
    // applications at 176 + 292 + 30 = 498. All are compared as end values, before the animation
    // has moved anything there.
    EXPECT_EQ(ends.at(page->desktopView()).top(), barBottom + listHeight + 16);
    EXPECT_EQ(ends.at(page->appListView()).top(), barBottom + listHeight + 16 + 292 + 30);
    EXPECT_LT(cardTop(), barBottom + listHeight + 16);
    finish(opening);
    EXPECT_EQ(page->controllingListView()->height(), listHeight);
    EXPECT_EQ(cardTop(), barBottom + listHeight + 16);

    // Collapsing half-way back, then a layout pass: everything snaps to the collapsed places.
    clickBar();
    auto* closing = page->controllingListAnimation();
    ASSERT_NE(closing, nullptr);
    // Half of the 300 ms, so the card has to be strictly between its open and its collapsed place.
    closing->setCurrentTime(150);
    EXPECT_GT(cardTop(), barBottom + 16);
    EXPECT_LT(cardTop(), barBottom + listHeight + 16);
    // One pixel less in height is enough for a resize event, and with it a layout pass, while the
    // animation is unfinished.
    page->view()->resize(680, 679);
    EXPECT_EQ(page->controllingListAnimation(), nullptr);
    EXPECT_EQ(page->controllingListView()->height(), 0);
    EXPECT_EQ(cardTop(), barBottom + 16);
    // The bar was clicked twice, once to open and once to collapse, yet only one report was made.
    EXPECT_THAT(reports, ElementsAre("click_newUI_home_controlled"));

    show(device(DeviceLocalStatus::online));
    EXPECT_THAT(page->preDisplayPartViews(), IsEmpty());
    // With no part above it the card sits at 30 from the top; the 16 applies only below another
    // part.
    EXPECT_EQ(cardTop(), 30);
}

TEST_F(NowDevicePageTest, ClearingThePopupsClosesEveryOneEvenWhenClosingDropsEntries) {
    show(device(DeviceLocalStatus::online));
    page->desktopView()->clickMoreButtonCallBack(*page->desktopView());
    // The menu may be deleted as it closes. A QPointer turns null then, so the check after
    // clearing accepts either a deleted or a hidden menu.
    QPointer<QMenu> more = page->currentMoreMenu();
    ASSERT_TRUE(more && more->isVisible());
    // Entries after the More menu: closing it erases its own entry while the list is being walked.
    QMenu other;
    other.popup(QPoint(10, 10));
    // These entries are added by hand and, unlike the More menu's, point to menus on the stack.
    // They must be closed as well, even though the list shrinks before the walk gets to them.
    page->currentPopup().append({SpiltHomePopupRegistry::Kind::menu, 9, QPointer<QMenu>(&other)});
    QMenu last;
    last.popup(QPoint(20, 20));
    page->currentPopup().append({SpiltHomePopupRegistry::Kind::menu, 10, QPointer<QMenu>(&last)});
    page->clearPopups();
    EXPECT_TRUE(!more || !more->isVisible());
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(last.isVisible());
    EXPECT_THAT(page->currentPopup().entries(), IsEmpty());
}

TEST_F(NowDevicePageTest, ASheetClosingWithReturnLeavesThePagesPopups) {
    show(device(DeviceLocalStatus::online));
    page->renameDevice();
    const auto* entry = page->popup(NowDeviceController::renameDeviceTag);
    // Sheets are not menus or alerts: look them up in the list itself.
    EXPECT_EQ(entry, nullptr);
    ASSERT_EQ(page->currentPopup().entries().size(), 1u);
    // The entry holds the sheet weakly, and any_cast by value throws if the list stored another
    // type. The locked pointer keeps the sheet alive through the dismissal below.
    auto sheet = std::any_cast<std::weak_ptr<Ruvane::ViewController>>(page->currentPopup().entries()[0].object).lock();
    ASSERT_TRUE(sheet);
    // The type of sheet.get() is exactly what FakeHome looks for in the event, so both the page's
    // bookkeeping and the host's dismissal run.
    home->dismissPresentedPages({SpiltHomeEvent::sheetClosing, sheet.get()});
    EXPECT_THAT(page->currentPopup().entries(), IsEmpty());
}

TEST_F(NowDevicePageTest, AnAcceptedWakeShowsTheSendingTextsThenTheCountDownOnTheCard) {
    auto shown = device(DeviceLocalStatus::offline);
    shown->supportWOL = true;
    show(shown);
    auto* card = page->desktopView();
    ASSERT_TRUE(card->wakeOnLanButton()->isVisible());
    card->wakeOnLanDevice();
    ASSERT_EQ(wakes.size(), 1u);
    // Code 0 is the accepted answer. It starts the count-down on the card and raises no alert.
    wakes[0].fulfill(DataResponse<WakeOnLanReqModel>{0, "", WakeOnLanReqModel{}});
    testLoop().drain();
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(card->wakeOnLanTipsLabel()->label()->stringValue(), "Wake-up command sent");
    EXPECT_EQ(card->wakeOnLanButton()->timeText(), "01:59");
    // The count-down follows the loop's clock: two seconds take 01:59 to 01:57, and by then the
    // tip has moved on to its second text.
    testLoop().advance(2.0);
    EXPECT_EQ(card->wakeOnLanTipsLabel()->label()->stringValue(), "Starting up…");
    EXPECT_EQ(card->wakeOnLanButton()->timeText(), "01:57");
    // 2 + 118 makes the full 120 seconds. The device has not come online, so the button stops
    // loading and the failure view takes a place above the card until it is closed.
    testLoop().advance(118);
    EXPECT_FALSE(card->wakeOnLanButton()->isLoading());
    EXPECT_THAT(page->preDisplayPartViews(), ElementsAre(page->wolFailView()));
    page->wolFailView()->closeSelf();
    EXPECT_THAT(page->preDisplayPartViews(), IsEmpty());
}

TEST_F(NowDevicePageTest, AWakeUpStartedBeforeThePageWasShownResumesAtItsFirstReload) {
    auto shown = device(DeviceLocalStatus::offline);
    shown->supportWOL = true;
    // The shared data keeps the time at which the wake began, by device id. Begun 50 seconds ago,
    // 120 - 50 = 70 seconds are left, shown as 01:10. The entry has to be set before the reload
    // that picks it up.
    SpiltHomeDeviceData::shared().wakeOnLanData["dev-tv-01"] = testLoop().manualClock().wallTime() - 50;
    show(shown);
    EXPECT_EQ(page->desktopView()->wakeOnLanButton()->timeText(), "01:10");
    EXPECT_TRUE(page->viewModel()->isCountingDown());
    testLoop().advance(1);
    EXPECT_EQ(page->desktopView()->wakeOnLanButton()->timeText(), "01:09");
}

} // namespace
