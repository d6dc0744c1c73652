// The my-computers list: reloading, removing and renaming against a service and a page the test answers.

#include "Module/Home/ViewModel/HomeListViewModel.h"
#include "Resources/Localizable.h"
#include "tests/Module/Home/MyComputerTestSupport.h"

#include <gmock/gmock.h>

namespace {

using namespace mycomputer_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HomeListTest : public testing::Test {
protected:
    void SetUp() override {
        list = std::make_shared<HomeListViewModel>(world.services());
        list->containerController = page;
        list->dataFinishHandler = [this] { handlers.push_back("data"); };
        list->errorHandler = [this](const Error& e) { handlers.push_back("error " + std::to_string(e.code())); };
        list->deleteFinishHandler = [this] { handlers.push_back("deleted"); };
        list->deleteErrorHandler = [this](const Error& e) {
            handlers.push_back("delete error " + std::to_string(e.code()));
        };
        list->editNameErrorHandler = [this](const Error& e) {
            handlers.push_back("rename error " + std::to_string(e.code()));
        };
    }
    void TearDown() override { testLoop().drain(); }

    void load(std::optional<std::shared_ptr<DeviceModel>> current, std::vector<std::shared_ptr<DeviceModel>> bound) {
        list->reloadDeviceList();
        World::answer(world.lists, reply(std::move(current), std::move(bound)));
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const auto& m : list->cellModels)
            out.push_back(m->deviceId.value_or("?"));
        return out;
    }
    // Answers the last pop-up with Yes (and, for a rename, the text typed).
    void confirm(const std::string& text = "") {
        auto shown = page->shown.back();
        shown.yes ? shown.yes() : shown.renameYes(text);
        testLoop().drain();
    }

    World world;
    std::shared_ptr<Presenter> page = std::make_shared<Presenter>();
    std::shared_ptr<HomeListViewModel> list;
    std::vector<std::string> handlers;
};

TEST_F(HomeListTest, ReloadKeepsThisComputerWithoutOneInTheReplyAndEmptiesTheGridWithoutDevices) {
    auto shared = reply(device("mac", "This Mac"), {device("a", "A"), device("b", "B")});
    shared.data.othersSharedDevices.resize(2);
    list->reloadDeviceList();
    World::answer(world.lists, shared);
    ASSERT_TRUE(list->currentDevice);
    EXPECT_THAT(ids(), ElementsAre("a", "b"));

    auto mac = list->currentDevice;
    load(std::nullopt, {});
    EXPECT_EQ(list->currentDevice, mac);
    EXPECT_THAT(ids(), IsEmpty());
    EXPECT_THAT(handlers, ElementsAre("data", "data"));

    load(device("mac2", "Other Mac"), {device("c", "C")});
    EXPECT_EQ(list->currentDevice->deviceId, "mac2");
}

TEST_F(HomeListTest, FailedReloadKeepsTheCards) {
    load(device("mac", "This Mac"), {device("a", "A")});
    list->reloadDeviceList();
    World::fail(world.lists, 7);
    EXPECT_THAT(ids(), ElementsAre("a"));
    EXPECT_THAT(handlers, ElementsAre("data", "error 7"));
}

TEST_F(HomeListTest, GridTiesEachModelToTheListAndItsPlace) {
    load(std::nullopt, {device("a", "A"), device("b", "B")});
    auto model = list->modelForItem(1);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->listModel.lock(), list);
    EXPECT_EQ(model->indexPath, 1);
    EXPECT_FALSE(list->modelForItem(2));
    EXPECT_FALSE(list->modelForItem(-1));
}

TEST_F(HomeListTest, RemovalAsksWithTheDeviceNameInTheTitle) {
    const std::string title = Localizable::Alert::DeleteComputer::title();
    const auto at = title.find("{}");
    ASSERT_NE(at, std::string::npos);
    struct Case {
        std::string alias, expected;
    };
    for (const auto& c : {Case{"Studio {}", title.substr(0, at) + "Studio {}" + title.substr(at + 2)},
                          Case{"", title.substr(0, at) + title.substr(at + 2)}}) {
        load(std::nullopt, {device("a", c.alias)});
        list->deleteDevice(0);
        EXPECT_EQ(page->shown.back().title, c.expected) << c.alias;
        EXPECT_EQ(page->shown.back().subtitle, Localizable::Alert::DeleteComputer::subtitle());
    }
}

TEST_F(HomeListTest, RemovalByEachKindOfIdSendsItsRequestAndClosesOnlyThatWindow) {
    struct Case {
        std::optional<std::string> deviceId, sharedId;
        std::string request, param;
        int closedOwn;
    };
    const Case cases[] = {
        {"a", std::nullopt, "unbind a", "device_id=a", 1},
        {std::nullopt, "s1", "unbind share s1", "share_id=s1", 1},
    };
    for (const auto& c : cases) {
        world = World{};
        list = std::make_shared<HomeListViewModel>(world.services());
        list->containerController = page;
        list->deleteFinishHandler = [this] { handlers.push_back("deleted"); };
        handlers.clear();
        auto own = std::make_shared<SessionWindow>(c.deviceId, c.sharedId);
        auto other = std::make_shared<SessionWindow>("b", "s2");
        world.windows = {nullptr, other, own};
        load(std::nullopt, {device("x", "X"), device("b", "B")});
        list->cellModels[0]->deviceId = c.deviceId;
        list->cellModels[0]->sharedId = c.sharedId;

        list->deleteDevice(0);
        confirm();
        EXPECT_THAT(world.calls, ElementsAre("list", c.request));
        World::answer(world.unbinds, BaseResponse{});
        EXPECT_THAT(world.events, ElementsAre("delete_device " + c.param, "delete_device_success " + c.param));
        EXPECT_THAT(ids(), ElementsAre("b"));
        EXPECT_EQ(own->closed, c.closedOwn);
        EXPECT_EQ(other->closed, 0);
        EXPECT_THAT(handlers, ElementsAre("deleted"));
    }
}

TEST_F(HomeListTest, RemovalWithoutAnyIdSendsNothingAfterItsFirstEvent) {
    load(std::nullopt, {device("a", "A")});
    list->cellModels[0]->deviceId.reset();
    list->deleteDevice(0);
    confirm();
    EXPECT_THAT(world.events, ElementsAre("delete_device device_id=unknown"));
    EXPECT_THAT(world.calls, ElementsAre("list"));
}

TEST_F(HomeListTest, CancelledOrFailedRemovalKeepsTheCard) {
    load(std::nullopt, {device("a", "A")});
    list->deleteDevice(0);
    page->shown.back().no();
    list->deleteDevice(0);
    confirm();
    World::fail(world.unbinds, 9);
    EXPECT_THAT(world.events, ElementsAre("delete_device device_id=a", "delete_device_cancel device_id=a",
                                          "delete_device device_id=a", "delete_device_fail device_id=a error=9"));
    EXPECT_THAT(world.calls, ElementsAre("list", "unbind a", "log 删除设备失败:failed 9 in deleteDevice(index:)"));
    EXPECT_THAT(handlers, ElementsAre("data", "delete error 9"));
    EXPECT_THAT(ids(), ElementsAre("a"));
}

TEST_F(HomeListTest, RemovalDropsTheCardItWasAskedForEvenAfterAReloadMovedIt) {
    auto window = std::make_shared<SessionWindow>("b");
    world.windows = {window};
    load(std::nullopt, {device("a", "A"), device("b", "B")});
    list->deleteDevice(1);
    confirm();
    // The list answers again while the removal runs: b now sits first. The new models are others than the one
    // asked about, so no card goes, but b's window still closes.
    load(std::nullopt, {device("b", "B"), device("c", "C")});
    World::answer(world.unbinds, BaseResponse{});
    EXPECT_THAT(ids(), ElementsAre("b", "c"));
    EXPECT_EQ(window->closed, 1);
    EXPECT_EQ(handlers.back(), "deleted");
}

TEST_F(HomeListTest, OutOfRangeOrNoPageSendsNoMoreThanTheFirstEvent) {
    load(std::nullopt, {device("a", "A")});
    list->deleteDevice(1);
    list->deleteDevice(-1);
    list->editComputerName(3, false);
    list->editComputerName(0, true); // no current device yet
    EXPECT_THAT(world.events, IsEmpty());

    list->containerController.reset();
    list->deleteDevice(0);
    list->editComputerName(0, false);
    EXPECT_THAT(world.events, ElementsAre("delete_device device_id=a", "rename_device device_id=a"));
    EXPECT_THAT(page->shown, IsEmpty());
}

TEST_F(HomeListTest, EmptyRenameCancelsWithoutARequest) {
    load(std::nullopt, {device("a", "Studio")});
    list->editComputerName(0, false);
    EXPECT_EQ(page->shown.back().title, "Studio");
    confirm("");
    page->shown.back().no();
    EXPECT_THAT(world.events, ElementsAre("rename_device device_id=a", "rename_device_cancel device_id=a",
                                          "rename_device_cancel device_id=a"));
    EXPECT_THAT(world.calls, ElementsAre("list"));
}

TEST_F(HomeListTest, RenameChangesTheCardNameWithoutReloading) {
    load(device("mac", "This Mac"), {device("a", "Studio")});
    std::vector<std::string> seen;
    list->currentDevice->alias.addObserver([&](const std::optional<std::string>& v) { seen.push_back(*v); });

    list->editComputerName(5, true); // this computer; the index does not matter
    confirm(" Desk ");
    EXPECT_THAT(world.calls, ElementsAre("list", "rename mac  Desk "));
    auto renamed = *device("mac", "Desk");
    World::answer(world.renames, DataResponse<DeviceModel>{.data = renamed});
    EXPECT_EQ(list->currentDevice->alias.value(), "Desk");
    EXPECT_THAT(seen, ElementsAre("Desk"));
    EXPECT_THAT(world.calls, ElementsAre("list", "rename mac  Desk "));
    EXPECT_THAT(world.events, ElementsAre("rename_device device_id=mac", "rename_device_success device_id=mac"));
}

TEST_F(HomeListTest, FailedRenameKeepsTheName) {
    load(std::nullopt, {device("a", "Studio")});
    list->editComputerName(0, false);
    confirm("Desk");
    World::fail(world.renames, 4);
    EXPECT_EQ(list->cellModels[0]->alias.value(), "Studio");
    EXPECT_THAT(world.events, ElementsAre("rename_device device_id=a", "rename_device_fail device_id=a error=4"));
    EXPECT_THAT(handlers, ElementsAre("data", "rename error 4"));
    EXPECT_EQ(world.calls.back(), "log 编辑设备名称失败:failed 4 in editComputerName(index:isLocal:)");
}

} // namespace
