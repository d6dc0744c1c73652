#include "Module/NowDevice/ViewModel/NowDeviceControllingMiniStateModel.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/NowDevice/ViewModel/NowDeviceControllingListModel.h"
#include "Resources/Localizable.h"

namespace {

using Color = NowDeviceControllingMiniStateModel::Color;

constexpr Color kPaleBlue{{}, "#BDE1FF", 0.8};
constexpr Color kBrand1At80{"Brand_Brand1_80", {}, 1};
constexpr Color kBrand1At90{"Brand_Brand1_90", {}, 1};
constexpr Color kBrand3{"Brand_Brand3", {}, 1};

} // namespace

std::optional<NowDeviceControllingMiniStateModel::Description>
NowDeviceControllingMiniStateModel::description(const DeviceModel* device, const std::string& thisDeviceId) {
    if (!device)
        return std::nullopt;
    std::int64_t control = 0;
    std::int64_t assistance = 0;
    bool isThisComputer = false;
    for (const auto& info : device->participantsInfo) {
        if (NowDeviceControllingListModel::isAssistance(info)) {
            ++assistance;
            continue;
        }
        ++control;
        if (!thisDeviceId.empty() && info.deviceId == thisDeviceId)
            isThisComputer = true;
    }
    const std::int64_t total = control + assistance;
    Description result;
    if (total == 1) {
        if (isThisComputer)
            result.text = Localizable::NowDevice::Controlled::selfDesc();
        else if (assistance == 1)
            result.text = Localizable::NowDevice::Controlled::outDesc(std::int64_t(1));
        else
            result.text = Localizable::NowDevice::Controlled::inDesc(std::int64_t(1));
    } else {
        result.text = Localizable::NowDevice::Controlled::desc(total);
        if (assistance > 0)
            result.text += Localizable::NowDevice::Controlled::descMore(assistance);
    }
    const std::string digits = std::to_string(total);
    if (const auto at = result.text.find(digits); at != std::string::npos) {
        result.boldStart = at;
        result.boldLength = digits.size();
    }
    return result;
}

std::optional<NowDeviceControllingMiniStateModel::Look> NowDeviceControllingMiniStateModel::look(CustomViewState state,
                                                                                                 bool isExpand) {
    switch (state) {
    case CustomViewState::normal:
        return Look{1, isExpand ? kBrand1At80 : kPaleBlue, kBrand3};
    case CustomViewState::hover:
        return Look{2, kBrand1At90, kBrand3};
    case CustomViewState::pressed:
        return Look{2, kBrand1At80, kPaleBlue};
    case CustomViewState::disabled:
        return std::nullopt;
    }
    return std::nullopt;
}

void NowDeviceControllingMiniStateModel::didChangeExpandState(bool isExpand) {
    if (!isExpand)
        return;
    StatisticsEvent::report("click_newUI_home_controlled");
    Log::info("详情页-埋点-上报被控卡片展开事件");
}
