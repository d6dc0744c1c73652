#include "Module/DeviceGuide/DeviceGuideViewModel.h"

#include "Common/Common/AppInfo.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/UserManager.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Resources/Localizable.h"

int64_t DeviceGuideViewModel::storedDeviceCount() {
    const auto& groups = SpiltHomeDeviceData::shared().myDeviceListResponseData;
    if (!groups)
        return 1;
    return int64_t(groups->mobileDevices.size() + groups->desktopDevices.size() + groups->tvDevices.size());
}

void DeviceGuideViewModel::reportClose() {
    StatisticsEvent::report("click_page_close_add_device_guide_newUI",
                            {{"count_num", Morvith::AnyValue(storedDeviceCount())}});
}

std::string DeviceGuideViewModel::accountText() {
    auto& user = UserManager::shared();
    const std::string account = (AppInfo::isOversea() ? user.email.get() : user.phoneNumber.get()).value_or("");
    std::string text = Localizable::NoDevice::StepTwo::Phone::Number::title();
    if (account.empty())
        return text;
    const std::string filled = "(" + account + ")";
    for (size_t at = text.find("()"); at != std::string::npos; at = text.find("()", at + filled.size()))
        text.replace(at, 2, filled);
    return text;
}
