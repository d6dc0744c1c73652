#include "Module/NowDevice/ViewModel/NowDeviceAppListModel.h"

#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "Resources/Localizable.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The grid's title and the area's bottom margin, below and above the rows.
constexpr double kGridChrome = 40 + 10;

auto members(const ApplicationItemModel& item) {
    return std::tie(item.dappId, item.appId, item.appType, item.name, item.iconUrl, item.coverUrl, item.targetPath,
                    item.appStatus, item.pinedAt, item.lastLaunchedAt, item.index, item.isLocalData);
}

} // namespace

const std::shared_ptr<ApplicationItemModel>& NowDeviceAppListModel::localPlusModel() {
    static const std::shared_ptr<ApplicationItemModel> plus = [] {
        auto item = std::make_shared<ApplicationItemModel>();
        item->dappId = std::string(kPlusId);
        item->name = Localizable::NowDevice::Quick::add();
        item->targetPath = std::string(kPlusId);
        return item;
    }();
    return plus;
}

bool NowDeviceAppListModel::isLocalPlusModel(const ApplicationItemModel& item) {
    return members(item) == members(*localPlusModel());
}

std::vector<std::shared_ptr<ApplicationItemModel>>
NowDeviceAppListModel::dataSource(const std::vector<std::shared_ptr<ApplicationItemModel>>& apps) {
    auto entries = apps;
    entries.push_back(localPlusModel());
    return entries;
}

double NowDeviceAppListModel::intrinsicHeight(std::size_t entries, double titleBarHeight) {
    const double minimum = kMinimumHeight - titleBarHeight;
    if (entries == 0)
        return minimum;
    const auto rows = static_cast<double>((entries + kColumns - 1) / kColumns);
    return std::max(minimum, rows * kItemHeight + (rows - 1) * kLineSpacing + kGridChrome);
}

std::pair<double, double> NowDeviceAppListModel::itemOrigin(std::size_t index, double width) {
    const auto fit =
        static_cast<std::size_t>(std::floor((width + kInterItemSpacing) / (kItemWidth + kInterItemSpacing)));
    const std::size_t columns = std::max<std::size_t>(1, fit);
    // Like a flow layout, a full line spreads its items across the width.
    const double spacing =
        columns > 1 ? std::max(kInterItemSpacing, (width - double(columns) * kItemWidth) / double(columns - 1)) : 0;
    const auto column = static_cast<double>(index % columns);
    const auto row = static_cast<double>(index / columns);
    return {column * (kItemWidth + spacing), kSectionTop + row * (kItemHeight + kLineSpacing)};
}

std::optional<LaunchAppInfo> NowDeviceAppListModel::launchInfo(const ApplicationItemModel* item) {
    return item ? HomeDeviceViewModel::launchInfo(*item) : std::nullopt;
}

std::string_view NowDeviceAppListModel::placeholderIconName(const ApplicationItemModel* item) {
    return item && isLocalPlusModel(*item) ? "icon_device_plusapp" : defaultIconName();
}

std::optional<NowDeviceAppListModel::TileLook> NowDeviceAppListModel::tileLook(CustomViewState state) {
    switch (state) {
    case CustomViewState::normal:
        return TileLook{1, 0, 1};
    case CustomViewState::hover:
        return TileLook{1.08, 0.04, 1};
    case CustomViewState::pressed:
        return TileLook{1, 0, 0.7};
    case CustomViewState::disabled:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<NowDeviceAppListModel::TileLook> NowDeviceAppListModel::emptyBoxLook(CustomViewState state) {
    switch (state) {
    case CustomViewState::hover:
        return TileLook{1.08, 0.5, 1};
    case CustomViewState::pressed:
        return TileLook{1, 0.5, 0.7};
    case CustomViewState::normal:
    case CustomViewState::disabled:
        return TileLook{1, 0.5, 1};
    }
    return std::nullopt;
}
