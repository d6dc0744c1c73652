// The add-device guide's close event and its device count.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Module/DeviceGuide/DeviceGuideViewModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"

#include <gmock/gmock.h>

namespace {

TEST(DeviceGuide, CloseReportsTheStoredDeviceCountOrOne) {
    std::vector<std::string> counts;
    StatisticsEvent::setReportObserver([&](std::string_view id, const std::vector<StatisticsParam>& params) {
        if (id != "click_page_close_add_device_guide_newUI")
            return;
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0].key.rawValue, "count_num");
        counts.push_back(params[0].value.description());
    });
    auto& data = SpiltHomeDeviceData::shared();
    data.clearData();
    DeviceGuideViewModel::reportClose();
    MyDeviceListResponse groups;
    groups.mobileDevices.resize(2);
    groups.desktopDevices.resize(3);
    data.applyMyDeviceList(groups);
    DeviceGuideViewModel::reportClose();
    data.clearData();
    StatisticsEvent::setReportObserver(nullptr);
    EXPECT_EQ(counts, (std::vector<std::string>{"1", "5"}));
}

} // namespace
