// A device card's model: following an open control window, the session time, and the connect button's flow on
// the manual clock.

#include "Module/Home/ViewModel/ComputerCardDelegate.h"
#include "Module/Home/ViewModel/ComputerCellModel.h"
#include "Platform/Clock.h"
#include "tests/Module/Home/MyComputerTestSupport.h"

#include <gmock/gmock.h>

namespace {

using namespace mycomputer_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ComputerCellModelTest : public testing::Test {
protected:
    void SetUp() override {
        list = std::make_shared<HomeListViewModel>(world.services());
        list->containerController = page;
    }
    void TearDown() override { testLoop().drain(); }

    // A card model of the list, as the grid hands it out.
    std::shared_ptr<ComputerCellModel> card(const std::string& id, DeviceStatus status = DeviceStatus::connected) {
        list->reloadDeviceList();
        World::answer(world.lists, reply(std::nullopt, {device(id, "Name of " + id, status)}));
        return list->modelForItem(0);
    }

    World world;
    std::shared_ptr<Presenter> page = std::make_shared<Presenter>();
    std::shared_ptr<HomeListViewModel> list;
};

TEST_F(ComputerCellModelTest, FollowsTheControlWindowOpenWhenItWasBuilt) {
    auto other = std::make_shared<SessionWindow>("b");
    auto own = std::make_shared<SessionWindow>("a");
    world.windows = {nullptr, other, own};
    auto model = card("a");
    EXPECT_TRUE(model->isConnecting.value());
    EXPECT_EQ(model->windowController.lock(), own);
    EXPECT_TRUE(other->observers.empty());

    own->setConnecting(false);
    EXPECT_FALSE(model->isConnecting.value());

    auto plain = ComputerCellModel::make(*device("c", "C"), world.cellServices());
    EXPECT_FALSE(plain->isConnecting.value());
    EXPECT_FALSE(plain->windowController.lock());
}

TEST_F(ComputerCellModelTest, SessionTimeReadsFromTheWindowsStartTime) {
    struct Case {
        long long seconds;
        const char* text;
    };
    for (const auto& c : {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{3725, "01:02:05"}, Case{360000, "100:00:00"}})
        EXPECT_EQ(ComputerCellModel::connectingTimeText(c.seconds), c.text);

    auto window = std::make_shared<SessionWindow>("a");
    world.windows = {window};
    auto model = card("a");
    EXPECT_EQ(model->connectingSeconds(1000.9), 0); // not connected yet
    window->startTime = 1000;
    EXPECT_EQ(model->connectingSeconds(1061.9), 61);
    window.reset();
    world.windows.clear();
    EXPECT_EQ(model->connectingSeconds(5000), 0); // the window has gone
}

TEST_F(ComputerCellModelTest, ConnectShowsLoadingAtOnceAndJoinsAfterTheDelay) {
    auto model = card("a");
    model->clickConnectButton();
    EXPECT_THAT(page->calls, ElementsAre("showLoading"));
    testLoop().advance(ComputerCellModel::kConnectDelay - 0.01);
    EXPECT_THAT(world.calls, ElementsAre("list"));
    testLoop().advance(0.02);
    EXPECT_THAT(world.calls, ElementsAre("list", "join a"));

    DataResponse<JoinRoomResponse> joined;
    joined.data.token = "t";
    World::answer(world.joins, joined);
    EXPECT_EQ(model->roomInfo->token, "t");
    EXPECT_THAT(page->calls, ElementsAre("showLoading", "hideLoading"));
    EXPECT_THAT(world.events,
                ElementsAre("connect_self_device device_id=a", "connect_self_device_success device_id=a"));
}

TEST_F(ComputerCellModelTest, FailedJoinHidesLoadingAndShowsTheError) {
    auto model = card("a");
    model->sharedId = "s1";
    model->clickConnectButton();
    testLoop().advance(ComputerCellModel::kConnectDelay);
    EXPECT_EQ(world.calls.back(), "join share s1");
    World::fail(world.joins, 3);
    EXPECT_FALSE(model->roomInfo);
    EXPECT_THAT(page->calls, ElementsAre("showLoading", "hideLoading", "error failed 3"));
    EXPECT_THAT(world.events,
                ElementsAre("connect_other_device share_id=s1", "connect_other_device_fail share_id=s1 error=3"));
}

TEST_F(ComputerCellModelTest, ConnectWithAWindowOpenClosesItInstead) {
    auto window = std::make_shared<SessionWindow>("a");
    world.windows = {window};
    auto model = card("a");
    model->clickConnectButton();
    testLoop().advance(1);
    EXPECT_EQ(window->closed, 1);
    EXPECT_THAT(page->calls, IsEmpty());
    EXPECT_THAT(world.calls, ElementsAre("list"));
}

TEST_F(ComputerCellModelTest, ConnectDoesNothingOnceThePageOrTheListHasGone) {
    auto model = card("a");
    model->clickConnectButton();
    page.reset();
    list->containerController.reset();
    testLoop().advance(1);
    EXPECT_THAT(world.calls, ElementsAre("list"));

    auto lone = ComputerCellModel::make(*device("b", "B"), world.cellServices());
    lone->clickConnectButton();
    testLoop().advance(1);
    EXPECT_THAT(world.calls, ElementsAre("list"));
}

TEST_F(ComputerCellModelTest, MoreButtonReachesTheDelegateWithTheCardsPlace) {
    struct Delegate final : ComputerCardDelegate {
        std::vector<int> items;
        void didClickMoreButton(Ruvane::MacButton*, int item) override { items.push_back(item); }
    };
    auto delegate = std::make_shared<Delegate>();
    auto lone = ComputerCellModel::make(*device("b", "B"), world.cellServices());
    lone->delegate = delegate;
    lone->clickMoreInfoButton(nullptr); // not placed in a grid yet
    list->computerCardDelegate = delegate;
    card("a")->clickMoreInfoButton(nullptr);
    EXPECT_THAT(delegate->items, ElementsAre(0));
}

} // namespace
