// The all-devices page's groups, this computer's place, the removal rule, the usage event and the guide banner.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Module/DeviceList/DeviceListViewModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Resources/Localizable.h"
#include "tests/Common/Storage/StorageTestFixture.h"

#include <gmock/gmock.h>

namespace {

// The id doubles as the alias. Each participant id becomes one entry in participantsInfo, which
// marks the device as being controlled by that participant.
std::shared_ptr<DeviceModel> device(const std::string& id, int64_t platform,
                                    std::vector<std::string> participants = {}) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->alias = id;
    d->platform = platform;
    // Taken by non-const reference so that the move below really moves the string out of the
    // by-value parameter.
    for (auto& p : participants) {
        ParticipantsInfo info;
        info.deviceId = std::move(p);
        d->participantsInfo.push_back(info);
    }
    return d;
}

// Owns its strings, because the observer receives the id as a view that need not outlive the call.
struct Report {
    std::string id;
    std::map<std::string, std::string> params;
};

class DeviceListTest : public StorageTest {
protected:
    // SpiltHomeDeviceData is one shared object, so a list left by an earlier test would count as
    // this test's first. It is cleared before the observer is set.
    void SetUp() override {
        StorageTest::SetUp();
        SpiltHomeDeviceData::shared().clearData();
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            // Other events are ignored, so reports.empty() and reports.size() speak of this one
            // event only.
            if (id != "show_all_device_list_newUI")
                return;
            Report report{std::string(id), {}};
            // Stored by name, so the comparison does not depend on the order in which the
            // parameters were reported.
            for (const auto& p : params)
                report.params[p.key.rawValue] = p.value.description();
            reports.push_back(report);
        });
    }
    // The observer captures the fixture and must go before the fixture is destroyed. The base
    // class is torn down last, in the reverse order of SetUp.
    void TearDown() override {
        StatisticsEvent::setReportObserver(nullptr);
        SpiltHomeDeviceData::shared().clearData();
        StorageTest::TearDown();
    }
    [[nodiscard]] static std::vector<std::string> titles(const DeviceListViewModel& model) {
        std::vector<std::string> t;
        for (const auto& s : model.sectionModels)
            t.push_back(s->title + " " + std::to_string(s->count));
        return t;
    }
    [[nodiscard]] static std::vector<std::string> rows(const DeviceListSectionModel& section) {
        std::vector<std::string> ids;
        for (const auto& row : section.cellModels)
            ids.push_back(row->deviceData->deviceID);
        return ids;
    }
    std::vector<Report> reports;
};

// Without a list from the service the model still finishes once, with a computer group that holds
// just this machine. It cannot be removed, and the usage event waits for a real list.
TEST_F(DeviceListTest, BeforeAnyListThisComputerAloneAndNoEvent) {
    DeviceListViewModel model;
    int finished = 0;
    model.deviceListDataFinishHandler = [&] { ++finished; };
    model.loadInitialData();
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(model.sectionModels.size(), 1u);
    // Compares the pointers: the group shown is the same object that the model hands out, not an
    // equal copy.
    EXPECT_EQ(model.sectionModels[0], model.pcSessionMdeol());
    ASSERT_EQ(model.sectionModels[0]->cellModels.size(), 1u);
    const auto& self = *model.sectionModels[0]->cellModels[0]->deviceData;
    EXPECT_TRUE(self.isCurrent);
    EXPECT_TRUE(self.isLocalData);
    EXPECT_EQ(self.platform, 4);
    EXPECT_FALSE(model.canDeleteDevice(self));
    EXPECT_TRUE(reports.empty());
}

// The reply puts "mac" last among the computers, yet it heads the group, and the others keep their
// order. No mobile devices came, so that group has no header at all.
TEST_F(DeviceListTest, GroupsInOrderEmptyOnesLeftOutThisComputerFirst) {
    MyDeviceListResponse reply;
    reply.currentDeviceId = "mac";
    reply.desktopDevices = {device("win-1", 1), device("win-2", 1), device("mac", 4)};
    reply.tvDevices = {device("tv", 5)};
    DeviceListViewModel model;
    model.loadInitialData();
    // The model refreshes by itself when the shared data changes; no second load call is needed.
    SpiltHomeDeviceData::shared().applyMyDeviceList(reply);

    EXPECT_EQ(titles(model), (std::vector<std::string>{Localizable::Device::List::pc() + " 3",
                                                       Localizable::Device::List::tv() + " 1"}));
    EXPECT_EQ(rows(*model.sectionModels[0]), (std::vector<std::string>{"mac", "win-1", "win-2"}));
    EXPECT_TRUE(model.sectionModels[0]->cellModels[0]->deviceData->isCurrent);
    EXPECT_FALSE(model.sectionModels[0]->cellModels[1]->deviceData->isCurrent);
    // Rows other than this computer's also carry its id, taken from the reply's currentDeviceId.
    EXPECT_EQ(model.sectionModels[0]->cellModels[1]->deviceData->localDeviceID, "mac");
}

// The model is never told to load here, so it follows the shared data from its construction. The
// count of 2 proves that the second list arrived, and the collapsed flag must survive that
// refresh.
TEST_F(DeviceListTest, ACollapsedGroupStaysCollapsedAcrossRefreshes) {
    MyDeviceListResponse reply;
    reply.mobileDevices = {device("phone", 2)};
    DeviceListViewModel model;
    SpiltHomeDeviceData::shared().applyMyDeviceList(reply);
    ASSERT_EQ(titles(model), (std::vector<std::string>{Localizable::Device::List::mobile() + " 1"}));
    model.sectionModels[0]->isExpandOf = false;
    reply.mobileDevices.push_back(device("iphone", 3));
    SpiltHomeDeviceData::shared().applyMyDeviceList(reply);
    ASSERT_EQ(model.sectionModels.size(), 1u);
    EXPECT_FALSE(model.sectionModels[0]->isExpandOf);
    EXPECT_EQ(model.sectionModels[0]->count, 2u);
}

// The list is already there when the model loads, so loading sends the event, and the second list
// must not send another.
TEST_F(DeviceListTest, CountsEachKindOnceForTheFirstListOnly) {
    MyDeviceListResponse reply;
    // Platform 2 among the computers and platform 1 among the mobiles fit no kind of their group.
    // They count in the total of 5 + 4 + 1 = 10, but the five kinds add up to 3 + 2 + 1 + 1 + 1 =
    // 8.
    reply.desktopDevices = {device("w1", 1), device("w2", 1), device("w3", 7), device("mac", 4), device("odd", 2)};
    reply.mobileDevices = {device("a1", 2), device("a2", 2), device("i1", 3), device("x", 1)};
    reply.tvDevices = {device("tv", 9)};
    SpiltHomeDeviceData::shared().applyMyDeviceList(reply);
    DeviceListViewModel model;
    model.loadInitialData();
    SpiltHomeDeviceData::shared().applyMyDeviceList(reply);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].id, "show_all_device_list_newUI");
    EXPECT_EQ(reports[0].params, (std::map<std::string, std::string>{{"count_num", "10"},
                                                                     {"content_num", "3"},
                                                                     {"content2_num", "2"},
                                                                     {"content3_num", "1"},
                                                                     {"content4_num", "1"},
                                                                     {"content5_num", "1"}}));
}

// Three reasons block a removal: "mac" is this computer, "busy" has a participant, and "laptop" is
// that participant. Only "free" has no part in a session.
TEST_F(DeviceListTest, ADeviceUnderControlOrControllingAnotherCannotBeRemoved) {
    MyDeviceListResponse reply;
    reply.currentDeviceId = "mac";
    reply.desktopDevices = {device("mac", 4), device("free", 1), device("busy", 1, {"laptop"}), device("laptop", 1)};
    DeviceListViewModel model;
    SpiltHomeDeviceData::shared().applyMyDeviceList(reply);
    // Gives null for an unknown id, and the loop below dereferences the result, so each id in the
    // cases must also be in the reply.
    const auto rowsById = [&](const std::string& id) {
        for (const auto& row : model.allCellModels())
            if (row->deviceData->deviceID == id)
                return row->deviceData;
        return std::shared_ptr<DeviceModel>();
    };
    const std::pair<const char*, bool> cases[] = {{"mac", false}, {"free", true}, {"busy", false}, {"laptop", false}};
    for (const auto& [id, allowed] : cases)
        EXPECT_EQ(model.canDeleteDevice(*rowsById(id)), allowed) << id;
}

// The flag is stored per user: user-1 still finds it set after restart(), and user-2 starts
// without it.
TEST_F(DeviceListTest, TheClosedBannerStaysClosedForThatUserOnly) {
    UserManager::shared().userID.set(std::string("user-1"));
    // Called after each change of user and before a model is made, so that the model reads the
    // flag of the new user.
    KeyValueStorageManager::shared().resetUserCaches();
    {
        // The model is gone before the restart, so the value read later can come only from
        // storage.
        DeviceListViewModel model;
        EXPECT_FALSE(model.haveShowDeviceGuideView);
        model.closeDeviceGuide();
        EXPECT_TRUE(model.haveShowDeviceGuideView);
    }
    restart();
    UserManager::shared().userID.set(std::string("user-1"));
    KeyValueStorageManager::shared().resetUserCaches();
    EXPECT_TRUE(DeviceListViewModel().haveShowDeviceGuideView);
    UserManager::shared().userID.set(std::string("user-2"));
    KeyValueStorageManager::shared().resetUserCaches();
    EXPECT_FALSE(DeviceListViewModel().haveShowDeviceGuideView);
}

} // namespace
