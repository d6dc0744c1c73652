// The device management page's model: the local record before the service answers, the control list, the
// selection across replies, the first-load event, and the order of handlers and log lines on failures.

#include "Common/Helper/NotificationNames.h"
#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"
#include "Platform/NotificationCenter.h"
#include "Resources/Localizable.h"
#include "tests/Module/DeviceManage/DeviceManageTestSupport.h"

#include <gmock/gmock.h>

namespace {

using namespace devicemanage_test;
using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

// A row without data becomes an empty list instead of being dropped, so the number and order of
// rows can be compared too.
std::vector<Strings> detailRows(const DeviceManageViewModel& model) {
    std::vector<Strings> rows;
    for (const auto& row : model.deviceManageListViewModel->detailModel.value())
        rows.push_back(row.detailData.value_or(Strings{}));
    return rows;
}

// The model fills itself when it is made: a local record, a header with that one device, and six
// detail rows from the machine's own information. No service is called for it.
TEST(DeviceManageModel, BeforeAnyReplyThisComputerIsShownFromLocalData) {
    World world;
    // Filled in before the model is made, because the model builds its local rows at that point.
    world.info.name = "Desk Mac";
    world.info.cpu = "Apple M2";
    world.info.mac = "10.0.0.7";
    world.info.memory = "16 GB";
    world.info.system_version = "14.4";
    auto model = DeviceManageViewModel::make(world.services());

    ASSERT_TRUE(model->userSelectDevice);
    EXPECT_EQ(model->userSelectDevice->deviceID, "");
    EXPECT_EQ(model->userSelectDevice->platform, 4);
    EXPECT_TRUE(model->userSelectDevice->isCurrent);
    EXPECT_TRUE(model->userSelectDevice->isLocalData);
    const auto& rows = model->deviceManageListViewModel->listModel.value();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->isHeader);
    EXPECT_EQ(rows[0]->pcCount, 1);
    // The row and the selection share one record, so a change to one shows in the other.
    EXPECT_EQ(rows[1]->deviceData, model->userSelectDevice);
    namespace L = Localizable;
    EXPECT_THAT(detailRows(*model), ElementsAre(Strings{L::Home::Computer::name(), "Desk Mac"},
                                                Strings{L::DeviceManage::LocalInfo::cpu(), "Apple M2"},
                                                Strings{L::DeviceManage::LocalInfo::netwokeCard(), "10.0.0.7"},
                                                Strings{L::DeviceManage::LocalInfo::totalMemory(), "16 GB"},
                                                Strings{L::DeviceManage::LocalInfo::systemVersion(), "14.4"},
                                                // No display adapter reported.
                                                Strings{L::DeviceManage::LocalInfo::graphicsCard(), ""}));
    // With several display adapters only the first is shown. Changing the info now does not touch
    // the model above; the next line builds the rows anew.
    world.info.video = {"Radeon Pro", "Intel UHD"};
    EXPECT_EQ(DeviceManageViewModel::makeLocalDetailData(world.info).back().back(), "Radeon Pro");
    EXPECT_TRUE(world.calls.empty());
}

// For each controlled computer its own id comes first and its controllers follow. Participants of
// phones and televisions (c3, c4) are left out, and so are computers without participants.
TEST(DeviceManageModel, TheControlListHoldsControlledComputersAndTheirControllers) {
    World world;
    auto model = DeviceManageViewModel::make(world.services());
    model->requestDeviceList();
    world.answerList(reply("me", {device("me"), device("pc", 1, {"c1", "c2"}), device("free")},
                           {device("phone", 2, {"c3"})}, {device("tv", 5, {"c4"})}));
    EXPECT_THAT(model->controlList.value(), ElementsAre("pc", "c1", "c2"));

    model->requestDeviceList();
    world.answerList(reply("me", {}));
    // After a reply the list exists even when nobody is controlled. Only the time before the first
    // reply has no control list.
    ASSERT_TRUE(model->controlList);
    EXPECT_TRUE(model->controlList->empty());
}

// After each reply the selection is looked up again by id, and the details of the device found are
// requested.
TEST(DeviceManageModel, TheSelectionFollowsTheRepliesAndItsDetailsAreFetchedAgain) {
    World world;
    auto model = DeviceManageViewModel::make(world.services());
    model->requestDeviceList();
    // The local record gives way to this computer's entry.
    world.answerList(reply("me", {device("other"), device("me")}));
    EXPECT_EQ(model->userSelectDevice->deviceID, "me");
    EXPECT_TRUE(model->userSelectDevice->isCurrent);

    auto clicked = device("other");
    model->userSelectDevice = clicked;
    model->requestDeviceList();
    // The same id in a new object. The check below compares pointers, so the selection must move
    // to the record from the latest reply and not stay on the clicked one.
    auto fresh = device("other");
    world.answerList(reply("me", {device("me"), fresh}));
    EXPECT_EQ(model->userSelectDevice, fresh);
    EXPECT_THAT(world.calls, ElementsAre("list", "detail me", "list", "detail other"));

    // A selection that is gone falls back to this computer; with no computers at all nothing is selected anew.
    model->requestDeviceList();
    world.answerList(reply("me", {device("me")}));
    EXPECT_EQ(model->userSelectDevice->deviceID, "me");
    // This computer's id now comes only as a phone, and there are no computers to choose from. The
    // earlier selection stays, and no detail request follows, which is why "list" is the last
    // call.
    model->requestDeviceList();
    world.answerList(reply("me", {}, {device("me", 2)}));
    EXPECT_EQ(model->userSelectDevice->deviceID, "me");
    EXPECT_EQ(world.calls.back(), "list");

    // A model that still holds only its local record loses it on an empty reply: that record is
    // not kept as a selection once the service has answered.
    auto local = DeviceManageViewModel::make(world.services());
    local->requestDeviceList();
    world.answerList(reply("me", {}));
    EXPECT_FALSE(local->userSelectDevice);
}

// The event goes out with the first successful list, and the second list of the same model adds
// none.
TEST(DeviceManageModel, TheListEventIsReportedOncePerModelWithoutTelevisions) {
    World world;
    // Made before the first request, so that it is already listening when the event is sent.
    EventLog log;
    auto model = DeviceManageViewModel::make(world.services());
    model->requestDeviceList();
    // count_num is 2 computers + 3 mobiles = 5, with the two televisions left out. state_num=2
    // matches the two devices of platform 3.
    world.answerList(reply("me", {device("me", 4), device("pc", 1)}, {device("a", 2), device("i", 3), device("j", 3)},
                           {device("tv1", 5), device("tv2", 5)}));
    model->requestDeviceList();
    world.answerList(reply("me", {device("me", 4)}));
    EXPECT_THAT(log.named("show_device_manage_list"),
                ElementsAre("show_device_manage_list count_num=5 type_num=1 state_num=2 content_num=1"));

    // A failed first load reports nothing; the next model reports again.
    auto second = DeviceManageViewModel::make(world.services());
    second->requestDeviceList();
    World::fail(world.lists, 500);
    EXPECT_EQ(log.named("show_device_manage_list").size(), 1u);
    // The failure did not use up the model's one report: the repeated request sends it, even
    // though the list it brings is empty.
    second->requestDeviceList();
    world.answerList(reply("me", {}));
    EXPECT_EQ(log.named("show_device_manage_list").size(), 2u);
}

// The handler writes to the same record as the services and the log, so their order can be
// checked. A failed rename calls the handler before it logs; failed details and removals log
// first.
TEST(DeviceManageModel, FailuresReachTheHandlerAndTheLogInTheirOrder) {
    World world;
    auto model = DeviceManageViewModel::make(world.services());
    model->dataErrorHandler = [&](const Error& e) { world.calls.push_back("handler " + std::to_string(e.code())); };

    model->requestDeviceList();
    World::fail(world.lists, 1);
    model->requestEditDeviceName("pc", "New");
    World::fail(world.renames, 2);
    // Pending detail requests are kept by device id, so the failure below is addressed to "pc".
    model->getDeviceDetail(device("pc"));
    World::fail(world.details["pc"], 3);
    model->requestDeleteDeviceName("pc");
    World::fail(world.unbinds, 4);

    EXPECT_THAT(world.calls, ElementsAre("list", "handler 1", // list: not logged
                                         "rename pc New", "handler 2", "log 编辑设备名称失败:failed 2", //
                                         "detail pc", "log 获取设备详情失败:failed 3", "handler 3",     //
                                         "unbind pc", "log 删除设备失败:failed 4", "handler 4"));
    // The removal keeps the selection when it fails.
    EXPECT_TRUE(model->userSelectDevice);
}

// The control window closes before the finish handler runs, as in the info sheet. The selection is
// already cleared when the test looks, after the loop is drained.
TEST(DeviceManageModel, ARemovalClosesTheDevicesWindowAndClearsTheSelection) {
    World world;
    auto model = DeviceManageViewModel::make(world.services());
    model->deleteDeviceFinishHandler = [&] { world.calls.push_back("finished"); };
    model->requestDeleteDeviceName("pc");
    world.unbinds.front().fulfill(BaseResponse{});
    testLoop().drain();
    EXPECT_THAT(world.calls, ElementsAre("unbind pc", "close window pc", "finished"));
    // The selection was still the local record and not "pc", so a successful removal clears it
    // whichever device was removed.
    EXPECT_FALSE(model->userSelectDevice);
}

// Two pushes cause two list requests: they are not merged into one. Each reply then finishes once
// and asks for the details of "me".
TEST(DeviceManageModel, EachPushRefetchesOnceUntilTheModelIsGone) {
    World world;
    auto model = DeviceManageViewModel::make(world.services());
    int finished = 0;
    model->deviceListDataFinishHandler = [&](const auto&) { ++finished; };
    NotificationCenter::defaultCenter().post(NotificationName::receiveStreamerPush);
    NotificationCenter::defaultCenter().post(NotificationName::receiveStreamerPush);
    // The posts take effect through the loop, so the requests are counted only after it is
    // drained.
    testLoop().drain();
    EXPECT_THAT(world.calls, ElementsAre("list", "list"));
    world.answerList(reply("me", {device("me")}));
    world.answerList(reply("me", {device("me")}));
    EXPECT_EQ(finished, 2);
    world.answerDetail("me", {});
    world.answerDetail("me", {});

    // Releases the test's reference with no request left open. The push that follows must find no
    // listener.
    model.reset();
    NotificationCenter::defaultCenter().post(NotificationName::receiveStreamerPush);
    testLoop().drain();
    // Two list and two detail requests, all from before the reset; the last push added none.
    EXPECT_EQ(world.calls.size(), 4u);
}

} // namespace
