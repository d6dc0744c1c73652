// The device management page's flows on a written-down page: selecting, the introduction, reloading, renaming and
// removal with their toasts, events and loading indicator, on the manual clock.

#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"
#include "Module/DeviceManage/ViewModel/DeviceManagePageFlow.h"
#include "Module/DeviceManage/ViewModel/DeviceManagePresenter.h"
#include "Resources/Localizable.h"
#include "tests/Module/DeviceManage/DeviceManageTestSupport.h"

#include <gmock/gmock.h>

namespace {

using namespace devicemanage_test;
using ::testing::ElementsAre;

struct Page final : DeviceManagePresenter {
    std::vector<std::string> seen;
    bool inPopup = true;
    bool hasWindow = true;
    std::function<bool(const std::string&)> confirm;
    std::function<void()> cancel;
    std::function<void(int)> alert;

    void refreshViews(const std::shared_ptr<DeviceManageListViewModel>&) override { seen.push_back("refresh"); }
    void updateLayout(bool showDetail, bool hideAction) override {
        seen.push_back(!showDetail ? "introduction" : hideAction ? "details" : "details+bar");
    }
    void reloadListTable() override { seen.push_back("reload list"); }
    void showLoading(const std::string& text) override { seen.push_back("loading " + text); }
    void hideLoading() override { seen.push_back("hide loading"); }
    void showError(const Error& e) override { seen.push_back("error " + std::to_string(e.code())); }
    void showSuccessToast(const std::string& text) override { seen.push_back("toast " + text); }
    bool showEditPopup(const std::string& name, std::function<bool(const std::string&)> c,
                       std::function<void()> x) override {
        if (!inPopup)
            return false;
        seen.push_back("rename popup " + name);
        confirm = std::move(c);
        cancel = std::move(x);
        return true;
    }
    void closeEditPopup() override { seen.push_back("close popup"); }
    bool showDeleteAlert(std::function<void(int)> completion) override {
        if (!hasWindow)
            return false;
        seen.push_back("alert");
        alert = std::move(completion);
        return true;
    }
};

class DeviceManagePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        flow = DeviceManagePageFlow::make(page, world.services());
        flow->start();
        world.answerList(
            reply("me", {device("me"), device("studio"), device("laptop", 1, {}, DeviceStatus::disconnected)}));
        world.answerDetail("me", {{"Computer name", "me"}});
        testLoop().advance(1);
        page.seen.clear();
        world.calls.clear();
    }
    std::shared_ptr<DeviceModel> listed(const std::string& id) {
        for (const auto& row : model()->deviceManageListViewModel->listModel.value())
            if (row->deviceData && row->deviceData->deviceID == id)
                return row->deviceData;
        return nullptr;
    }
    std::shared_ptr<DeviceManageViewModel> model() { return flow->deviceManageViewModel(); }

    World world;
    Page page;
    EventLog events;
    std::shared_ptr<DeviceManagePageFlow> flow;
};

TEST_F(DeviceManagePageTest, OpeningShowsTheLocalRecordThenTheListAndHidesTheLoadingLater) {
    World w;
    Page p;
    auto f = DeviceManagePageFlow::make(p, w.services());
    f->start();
    EXPECT_THAT(p.seen, ElementsAre("refresh"));
    EXPECT_TRUE(f->deviceManageViewModel()->userSelectDevice->isLocalData);
    w.answerList(reply("me", {device("me")}));
    testLoop().advance(0.4);
    EXPECT_THAT(p.seen, ElementsAre("refresh", "refresh"));
    testLoop().advance(0.1);
    EXPECT_THAT(p.seen, ElementsAre("refresh", "refresh", "hide loading"));
    w.answerDetail("me", {});
    // This computer: details without the action bar.
    EXPECT_EQ(p.seen[3], "details");
}

TEST_F(DeviceManagePageTest, ARowClickHighlightsAtOnceAndTheLaterDetailsReplyWins) {
    flow->selectDevice(listed("studio"));
    EXPECT_THAT(page.seen, ElementsAre("reload list"));
    EXPECT_EQ(model()->userSelectDevice->deviceID, "studio");
    flow->selectDevice(listed("laptop"));
    world.answerDetail("laptop", {{"Computer name", "laptop"}});
    world.answerDetail("studio", {{"Computer name", "studio"}});
    EXPECT_EQ(model()->userSelectDevice->deviceID, "studio");
    EXPECT_EQ(model()->deviceManageListViewModel->detailModel.value()[0].detailData->back(), "studio");
    EXPECT_THAT(page.seen,
                ElementsAre("reload list", "reload list", "details+bar", "refresh", "details+bar", "refresh"));

    // A failed detail request keeps the pane, shows the error and hides the loading later.
    page.seen.clear();
    flow->selectDevice(listed("laptop"));
    World::fail(world.details["laptop"], 9);
    testLoop().advance(0.5);
    EXPECT_THAT(page.seen, ElementsAre("reload list", "error 9", "hide loading"));
    EXPECT_EQ(model()->userSelectDevice->deviceID, "laptop");
}

TEST_F(DeviceManagePageTest, InfoShowsTheIntroductionAndReloadClearsTheSelection) {
    flow->showIntroduction();
    EXPECT_FALSE(model()->userSelectDevice);
    EXPECT_THAT(page.seen, ElementsAre("introduction"));
    for (const auto& row : model()->deviceManageListViewModel->listModel.value())
        EXPECT_FALSE(row->isSelected());

    page.seen.clear();
    flow->selectDevice(listed("studio"));
    flow->reloadDeviceList();
    EXPECT_FALSE(model()->userSelectDevice);
    EXPECT_EQ(page.seen.back(), "loading " + Localizable::refreshing());
    world.answerList(reply("me", {device("me"), device("studio")}));
    // The reply picks this computer again.
    EXPECT_EQ(model()->userSelectDevice->deviceID, "me");
}

TEST_F(DeviceManagePageTest, RemovalAsksFirstAndReportsEvenWhenCancelled) {
    model()->userSelectDevice = listed("laptop");
    listed("laptop")->localStatus = DeviceLocalStatus::offline;
    flow->deleteDevice(listed("laptop"));
    page.alert(1);
    testLoop().drain();
    EXPECT_TRUE(world.calls.empty());
    EXPECT_THAT(events.named("click_device_detail_delete"),
                ElementsAre("click_device_detail_delete state_string=offlline"));

    flow->deleteDevice(listed("laptop"));
    page.alert(0);
    EXPECT_THAT(world.calls, ElementsAre("unbind laptop"));
    world.unbinds.front().fulfill(BaseResponse{});
    testLoop().drain();
    EXPECT_THAT(world.calls, ElementsAre("unbind laptop", "close window laptop", "list"));
    EXPECT_EQ(page.seen.back(), "toast " + Localizable::DeviceManage::deviceDeleted());
    EXPECT_FALSE(model()->userSelectDevice);

    // Without a window nothing is removed, yet the click is reported.
    page.hasWindow = false;
    page.seen.clear();
    flow->deleteDevice(listed("studio"));
    EXPECT_TRUE(page.seen.empty());
    EXPECT_EQ(events.named("click_device_detail_delete").size(), 3u);
    EXPECT_EQ(events.named("click_device_detail_delete").back(), "click_device_detail_delete state_string=");
}

TEST_F(DeviceManagePageTest, RenamingSendsTheTypedNameAndRefetches) {
    model()->userSelectDevice = listed("studio");
    flow->editDeviceName();
    EXPECT_THAT(page.seen, ElementsAre("rename popup name of studio"));
    EXPECT_THAT(events.named("click_device_detail_change_name"),
                ElementsAre("click_device_detail_change_name state_string=online"));
    // Empty: the pop-up stays, nothing is sent.
    EXPECT_FALSE(page.confirm(""));
    EXPECT_TRUE(world.calls.empty());
    // The selection may change meanwhile; the name goes to the device the pop-up was opened for.
    model()->userSelectDevice = listed("laptop");
    EXPECT_TRUE(page.confirm("  Studio  "));
    EXPECT_THAT(world.calls, ElementsAre("rename studio   Studio  "));
    EXPECT_EQ(page.seen.back(), "close popup");
    EXPECT_THAT(events.named("click_modifying_device_name_save"),
                ElementsAre("click_modifying_device_name_save type_string=MineDevice"));
    world.renames.front().fulfill(DataResponse<DeviceModel>{});
    testLoop().drain();
    EXPECT_EQ(world.calls.back(), "list");
    EXPECT_EQ(page.seen.back(), "toast " + Localizable::modifySuccess());

    page.cancel();
    EXPECT_EQ(events.named("click_modifying_device_name_cancel").size(), 1u);

    // Outside a pop-up, or with nothing selected: no pop-up and no event.
    page.inPopup = false;
    flow->editDeviceName();
    model()->userSelectDevice.reset();
    page.inPopup = true;
    flow->editDeviceName();
    EXPECT_EQ(events.named("click_device_detail_change_name").size(), 1u);
}

TEST_F(DeviceManagePageTest, LateRepliesAfterThePageWentAwayDoNothing) {
    flow->selectDevice(listed("studio"));
    model()->requestDeviceList();
    flow->detach();
    auto keep = model();
    flow.reset();
    world.answerList(reply("me", {device("me")}));
    world.answerDetail("studio", {});
    testLoop().advance(1);
    EXPECT_THAT(page.seen, ElementsAre("reload list"));
}

} // namespace
