// The device management page's model, the details pop-up's model and the chooser's model against DevService's
// demo account: the local record before the reply, the control list, the selection, rename and removal requests,
// and the pushes that refetch.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Helper/NotificationNames.h"
#include "Module/ChooseDevice/ViewModel/ChooseMainDeviceViewModel.h"
#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"
#include "Module/DeviceManage/ViewModel/DeviceManageViewModel.h"
#include "Module/Home/ViewModel/ComputerDetailViewModel.h"
#include "Platform/NotificationCenter.h"
#include "tests/integration/APITestSupport.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

class DeviceManageLoopbackTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        DeviceInfo::setDeviceID("dev-mac-self");
        sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
            DevServiceDevice mac;
            mac.deviceId = "dev-mac-self";
            mac.alias = "This Mac";
            mac.status = "CONNECTED";
            mac.platform = 4;
            mac.versionName = "3.2.0";
            mac.details = {{"Model", "Mac mini"}, {"System", "macOS 14"}};
            account.devices.push_back(mac);
            // The laptop gets a second controller.
            account.devices[1].participants.push_back({"client-8b1c", "dev-mac-self", "This Mac", 4, std::nullopt, 5});
            // A phone under control is not a computer under control.
            account.devices[2].participants.push_back({"client-9", "dev-win-01", "Studio PC", 1, std::nullopt, 5});
        });
        sharedDevService().hook().clearRequests();
        info.name = "Local Name";
        services = DeviceManageViewModel::programServices();
        services.localInfo = [this]() -> const DeviceInfo& { return info; };
    }
    void TearDown() override {
        DeviceInfo::setDeviceID(std::nullopt);
        APIIntegrationTest::TearDown();
    }
    static bool waitFor(const std::function<bool()>& predicate) {
        return testLoop().runUntil(predicate, std::chrono::seconds(10));
    }
    static size_t requestsTo(const std::string& method, const std::string& path) {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.method == method && request.path == path ? 1 : 0;
        return count;
    }

    DeviceInfo info;
    DeviceManageViewModel::Services services;
};

TEST_F(DeviceManageLoopbackTest, TheLocalRecordGivesWayToTheServicesListAndItsDetails) {
    std::vector<std::string> events;
    StatisticsEvent::setReportObserver([&](std::string_view id, const std::vector<StatisticsParam>& params) {
        if (id == "show_device_manage_list")
            events.push_back(params[0].key.rawValue + "=" + params[0].value.description());
    });
    auto model = DeviceManageViewModel::make(services);
    EXPECT_EQ(model->userSelectDevice->deviceID, "");
    EXPECT_EQ(model->userSelectDevice->platform, 4);
    EXPECT_EQ(model->deviceManageListViewModel->detailModel->size(), 6u);
    EXPECT_EQ(model->deviceManageListViewModel->detailModel->back().detailData->back(), "");

    std::shared_ptr<DeviceModel> detailed;
    int lists = 0;
    model->deviceListDataFinishHandler = [&](const DataResponse<MyDeviceListResponse>& reply) {
        ++lists;
        model->deviceManageListViewModel->setListData(reply);
    };
    model->deviceDetailDataFinishHandler = [&](const std::shared_ptr<DeviceModel>& d) { detailed = d; };
    model->requestDeviceList();
    ASSERT_TRUE(waitFor([&] { return detailed != nullptr; }));
    EXPECT_EQ(detailed->deviceID, "dev-mac-self");
    EXPECT_EQ(model->userSelectDevice, detailed);
    EXPECT_THAT(model->controlList.value(), ElementsAre("dev-win-02", "dev-win-09", "dev-mac-self"));
    std::vector<std::string> order;
    for (const auto& row : model->deviceManageListViewModel->listModel.value())
        order.push_back(row->isHeader ? "#" + std::to_string(row->headerCount()) : row->deviceData->deviceID);
    EXPECT_THAT(order, ElementsAre("#3", "dev-mac-self", "dev-win-01", "dev-win-02", "#2", "dev-and-01", "dev-ios-01",
                                   "#1", "dev-tv-01"));
    EXPECT_THAT(*model->deviceManageListViewModel->detailModel.value()[0].detailData, ElementsAre("Model", "Mac mini"));

    // A still-listed selection becomes the new object and its details are fetched again; one refetch per push.
    auto previous = model->userSelectDevice;
    sharedDevService().hook().clearRequests();
    detailed.reset();
    NotificationCenter::defaultCenter().post(NotificationName::receiveStreamerPush);
    ASSERT_TRUE(waitFor([&] { return detailed != nullptr; }));
    EXPECT_NE(model->userSelectDevice, previous);
    EXPECT_EQ(model->userSelectDevice->deviceID, "dev-mac-self");
    EXPECT_EQ(requestsTo("GET", "/api/v1/device/groups/of/my"), 1u);
    EXPECT_EQ(requestsTo("GET", "/api/v1/device/dev-mac-self/detail"), 1u);
    EXPECT_EQ(lists, 2);
    // Once per model, TVs outside the count.
    EXPECT_THAT(events, ElementsAre("count_num=5"));
    StatisticsEvent::setReportObserver(nullptr);
}

TEST_F(DeviceManageLoopbackTest, RenameAndRemovalReachTheService) {
    auto model = DeviceManageViewModel::make(services);
    int renamed = 0;
    int removed = 0;
    std::vector<int> errors;
    model->editDeviceNameFinishHandler = [&] { ++renamed; };
    model->deleteDeviceFinishHandler = [&] { ++removed; };
    model->dataErrorHandler = [&](const Error& e) { errors.push_back(e.code()); };
    model->requestEditDeviceName("dev-win-01", "Studio Mac");
    ASSERT_TRUE(waitFor([&] { return renamed == 1; }));
    EXPECT_EQ(requestsTo("PUT", "/api/v1/device/dev-win-01"), 1u);
    EXPECT_EQ(sharedDevService().hook().account().device("dev-win-01")->alias, "Studio Mac");

    model->requestDeleteDeviceName("dev-tv-01");
    ASSERT_TRUE(waitFor([&] { return removed == 1; }));
    EXPECT_EQ(requestsTo("POST", "/api/v1/device/dev-tv-01/unbind"), 1u);
    EXPECT_FALSE(model->userSelectDevice);

    // The service refuses an empty name; the failure reaches the handler.
    model->requestEditDeviceName("dev-win-01", "");
    ASSERT_TRUE(waitFor([&] { return !errors.empty(); }));
    EXPECT_EQ(renamed, 1);
}

TEST_F(DeviceManageLoopbackTest, TheDetailsPopupShowsTheServicesRows) {
    auto model = std::make_shared<ComputerDetailViewModel>();
    bool finished = false;
    model->dataFinishHandler = [&] { finished = true; };
    model->reloadData("dev-win-01");
    ASSERT_TRUE(waitFor([&] { return finished; }));
    ASSERT_EQ(model->numberOfRows(), 4u);
    EXPECT_THAT(model->detailData[1], ElementsAre("System", "Windows 11 Pro 23H2"));

    std::optional<Error> failed;
    model->errorHandler = [&](const Error& e) { failed = e; };
    model->reloadData("no-such-device");
    ASSERT_TRUE(waitFor([&] { return failed.has_value(); }));
    EXPECT_EQ(model->numberOfRows(), 0u);
}

TEST_F(DeviceManageLoopbackTest, TheChooserListsOwnDevicesOnlineFirst) {
    auto model = std::make_shared<ChooseMainDeviceViewModel>();
    bool finished = false;
    model->dataFinishHandler = [&] { finished = true; };
    model->loadData();
    ASSERT_TRUE(waitFor([&] { return finished; }));
    std::vector<std::string> online, offline;
    for (const auto& m : model->onLineCellModels)
        online.push_back(*m->deviceId);
    for (const auto& m : model->offLineCellModels)
        offline.push_back(*m->deviceId);
    EXPECT_THAT(online, ElementsAre("dev-win-01", "dev-win-02", "dev-and-01", "dev-mac-self"));
    EXPECT_THAT(offline, ElementsAre("dev-ios-01", "dev-tv-01"));
    // The phone is controlled by another device; the laptop's controllers include this computer, which has no
    // window on it.
    EXPECT_EQ(model->itemModel(0, 2)->statusLook().textKey, "choose.device.beOccupied");
    EXPECT_EQ(model->itemModel(0, 1)->statusLook().textKey, "choose.device.online");
}

} // namespace
