// The my-computers page pushed on the tabbed window's page stack, against a service the test answers: cards and
// this computer's card from the list, the session time on the manual clock, the card menus and a rename.

#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/Popup/PopupViewController.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Module/Home/View/MyConputer/ComputerCardMenuView.h"
#include "Module/Home/View/MyConputer/EditMyComputerNameView.h"
#include "Module/Home/View/MyConputer/HomeMyComputerViewController.h"
#include "Module/Home/View/MyConputer/LocalComputerCellView.h"
#include "Module/Home/View/MyConputer/MyComputerCollectionViewCell.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/ViewModel/HomeTabViewModel.h"
#include "Module/Home/Window/HomeWindow.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Platform/Clock.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "tests/Bridge/FakeEngine/FakeEngine.h"
#include "tests/Module/Home/MyComputerTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <gmock/gmock.h>

namespace {

using namespace mycomputer_test;
using ::testing::ElementsAre;

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

class PlainDevicePage final : public BaseViewController, public HomeDevicePage {
public:
    void setDelegate(std::weak_ptr<HomeDeviceViewControllerDelegate>) override {}
    void reloadData(const std::shared_ptr<DeviceModel>&, const DataResponse<DevicesResponse>&) override {}
    void refreshFileTransferView() override {}
    void removeFileTransGuideView() override {}
};

class MyComputerPageTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::setStandard(std::make_shared<FakePreferences>());
        FakeEngine::shared().reset();
        RoomServiceRequest::replaceForTesting([](const API&) { return Promise<JoinRoomResponse>::pending().first; });
        HomeTabViewController::Parts tabParts;
        tabParts.makeDevicePage = [] { return std::make_shared<PlainDevicePage>(); };
        tabParts.makeViewModel = [] {
            HomeTabViewModel::Services services;
            services.deviceList = [] { return Promise<DataResponse<DevicesResponse>>::pending().first; };
            return HomeTabViewModel::make(services);
        };
        tabParts.makeConnection = [] { return HomeConnectionViewModel::make(); };
        tab = std::make_shared<HomeTabViewController>(tabParts);
        stack = std::make_shared<NavigationControllerWithTitlebar>(tab);
        window = std::make_unique<HomeWindow>();
        window->setContentViewController(stack);
        window->show();
        testLoop().drain();

        HomeMyComputerViewController::Parts parts;
        parts.makeListViewModel = [this] { return std::make_shared<HomeListViewModel>(world.services()); };
        parts.makeConnection = [] { return HomeConnectionViewModel::make(); };
        parts.makeDetails = [this](const std::string& id) {
            details.push_back(id);
            return std::make_shared<BaseViewController>();
        };
        page = std::make_shared<HomeMyComputerViewController>(parts);
        stack->pushViewController(page, false);
        testLoop().drain();
    }
    void TearDown() override {
        window.reset();
        page.reset();
        stack.reset();
        tab.reset();
        testLoop().drain();
        RoomServiceRequest::replaceForTesting(nullptr);
        FakeEngine::shared().reset();
        Preferences::setStandard(nullptr);
    }

    void answerList() {
        auto shared = device("s", "Shared PC");
        World::answer(world.lists,
                      reply(device("mac", "Desk Mac"),
                            {device("a", "Studio"), device("off", "Cellar", DeviceStatus::disconnected), shared}));
        QApplication::processEvents();
    }
    MyComputerCollectionViewCell* card(size_t i) const { return page->visibleCards().at(i); }
    std::vector<std::string> rowsOf(ComputerCardMenuView* menu) const {
        std::vector<std::string> rows;
        for (auto* row : {(Ruvane::MacButton*)menu->detailButton(), (Ruvane::MacButton*)menu->editNameButton(),
                          (Ruvane::MacButton*)menu->deleteButton()})
            if (row->isVisibleTo(menu))
                rows.push_back(row->objectName().toStdString());
        return rows;
    }

    World world;
    std::shared_ptr<HomeTabViewController> tab;
    std::shared_ptr<NavigationControllerWithTitlebar> stack;
    std::unique_ptr<HomeWindow> window;
    std::shared_ptr<HomeMyComputerViewController> page;
    std::vector<std::string> details;
};

TEST_F(MyComputerPageTest, ShowsThisComputerAndOneCardPerDeviceOnceTheListAnswers) {
    EXPECT_THAT(world.calls, ElementsAre("list"));
    EXPECT_EQ(page->localComputerCell()->nameLabel()->stringValue(), text(Localizable::HomeView::myComputer()));
    answerList();
    ASSERT_EQ(page->visibleCards().size(), 3u);
    EXPECT_EQ(page->localComputerCell()->nameLabel()->stringValue(), "Desk Mac");
    EXPECT_EQ(card(0)->nameLabel()->stringValue(), "Studio");
    EXPECT_TRUE(card(0)->connectButton()->isEnabled());
    // Offline: disabled, titled Offline.
    EXPECT_FALSE(card(1)->connectButton()->isEnabled());
    EXPECT_EQ(card(1)->connectButton()->attributedTitle().string(),
              text(Localizable::HomeView::ComputerCard::offLine()));
    EXPECT_EQ(card(1)->geometry().topLeft(), QPoint(HomeMyComputerViewController::kItemWidth + 32, 0));

    // The page comes back on screen: the list is asked again.
    page->viewWillAppear();
    EXPECT_THAT(world.calls, ElementsAre("list", "list"));
}

TEST_F(MyComputerPageTest, ACardOfAnOpenWindowCountsTheSessionOnTheClock) {
    auto session = std::make_shared<SessionWindow>("a");
    session->startTime = Clock::current().wallTime();
    world.windows = {session};
    answerList();
    auto* studio = card(0);
    EXPECT_FALSE(studio->connectingTime()->isHidden());
    EXPECT_EQ(studio->connectingTime()->stringValue(), "00:00:00");
    EXPECT_EQ(studio->connectButton()->attributedTitle().string(),
              text(Localizable::HomeView::ComputerCard::Show::window()));
    testLoop().advance(2);
    EXPECT_EQ(studio->connectingTime()->stringValue(), "00:00:02");

    session->setConnecting(false);
    testLoop().drain();
    EXPECT_TRUE(studio->connectingTime()->isHidden());
    EXPECT_FALSE(studio->hasTimer());
    EXPECT_EQ(studio->connectButton()->attributedTitle().string(),
              text(Localizable::HomeView::ComputerCard::connect()));
}

TEST_F(MyComputerPageTest, CardMenusOfferTheRowsThatSuitTheCardAndASecondClickClosesThem) {
    answerList();
    page->listViewModel()->cellModels[2]->isOtherDevice = true;
    auto* menu = page->computerCardMenu();
    card(2)->clickMoreButton(card(2)->moreButton());
    EXPECT_TRUE(menu->isVisibleTo(page->view()));
    EXPECT_THAT(rowsOf(menu), ElementsAre("deleteButton"));
    card(0)->clickMoreButton(card(0)->moreButton());
    EXPECT_THAT(rowsOf(menu), ElementsAre("detailButton", "editNameButton", "deleteButton"));
    EXPECT_EQ(menu->nowIndexPath, 0);
    card(0)->clickMoreButton(card(0)->moreButton());
    EXPECT_FALSE(menu->isVisibleTo(page->view()));

    auto* local = page->localComputerCardMenu();
    page->localComputerCell()->clickMoreButton();
    EXPECT_TRUE(local->isVisibleTo(page->view()));
    EXPECT_THAT(rowsOf(local), ElementsAre("detailButton", "editNameButton"));
    local->clickButton(local->detailButton());
    EXPECT_THAT(details, ElementsAre("mac"));
    EXPECT_FALSE(local->isVisibleTo(page->view()));
}

TEST_F(MyComputerPageTest, GridCardMenuHangsFromItsMoreButtonsBottomLeftOfIt) {
    answerList();
    for (int item : {0, 2}) {
        SCOPED_TRACE(item);
        auto* more = card(item)->moreButton();
        card(item)->clickMoreButton(more);
        auto* menu = page->computerCardMenu();
        ASSERT_TRUE(menu->isVisibleTo(page->view()));
        const QPoint bottomLeft = more->mapTo(menu->parentWidget(), QPoint(0, more->height()));
        EXPECT_EQ(menu->geometry().top(), bottomLeft.y());
        EXPECT_EQ(menu->geometry().right() + 1, bottomLeft.x());
        menu->hide();
    }
}

TEST_F(MyComputerPageTest, LocalMenuOpensBelowItsButtonLeftOfIt) {
    // Bottom-left coordinates: a button whose origin is 300 up a 704-high page puts the menu's top at 404.
    EXPECT_EQ(HomeMyComputerViewController::localCardMenuOrigin(QPointF(500, 300), 704, 144), QPoint(356, 404));
    EXPECT_EQ(HomeMyComputerViewController::cardMenuOrigin(QPoint(282, 24), 144), QPoint(138, 24));
}

TEST_F(MyComputerPageTest, RenameFromTheCardMenuRenamesTheCardWithoutReloading) {
    answerList();
    card(0)->clickMoreButton(card(0)->moreButton());
    auto* menu = page->computerCardMenu();
    menu->clickButton(menu->editNameButton());
    ASSERT_TRUE(page->shownPopup());
    auto* edit = dynamic_cast<EditMyComputerNameView*>(page->shownPopup()->customView.data());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->textInput()->text(), "Studio");
    edit->textInput()->setText("Studio 2");
    page->shownPopup()->clickConfirmButton();
    testLoop().advance(PopupViewController::kDismissDelay);
    EXPECT_THAT(world.calls, ElementsAre("list", "rename a Studio 2"));
    auto renamed = *device("a", "Studio 2");
    World::answer(world.renames, DataResponse<DeviceModel>{.data = renamed});
    EXPECT_EQ(card(0)->nameLabel()->stringValue(), "Studio 2");
    EXPECT_THAT(world.calls, ElementsAre("list", "rename a Studio 2"));
}

} // namespace
