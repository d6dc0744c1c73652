#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Module/ControlDevice/Model/LaunchAppInfo.h"
#include "Module/NowDevice/ViewModel/CustomViewState.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The grid, tiles and looks of the pinned application list, without Qt.
class NowDeviceAppListModel final {
public:
    static constexpr double kItemWidth = 84;
    static constexpr double kItemHeight = 100;
    static constexpr double kLineSpacing = 18;
    static constexpr double kInterItemSpacing = 36;
    static constexpr double kSectionTop = 16;
    static constexpr double kIconSide = 48;
    static constexpr std::size_t kColumns = 5;
    static constexpr double kMinimumHeight = 328;
    // The height the area takes outside a window.
    static constexpr double kTitleBarOutsideWindow = 50;
    static constexpr std::string_view kPlusId = "localPlusModel";

    // A tile's look in a pointer state: scale about the anchor (in unit coordinates) and opacity.
    struct TileLook {
        double scale = 1;
        double anchor = 0;
        double alpha = 1;
        friend bool operator==(const TileLook&, const TileLook&) = default;
    };

    NowDeviceAppListModel() = delete;

    // The one plus item that ends every grid.
    [[nodiscard]] static const std::shared_ptr<ApplicationItemModel>& localPlusModel();
    // Memberwise equal to the plus item.
    [[nodiscard]] static bool isLocalPlusModel(const ApplicationItemModel& item);
    // The applications followed by the plus item.
    [[nodiscard]] static std::vector<std::shared_ptr<ApplicationItemModel>>
    dataSource(const std::vector<std::shared_ptr<ApplicationItemModel>>& apps);
    // The area's height for a number of grid entries (plus item included) under a title bar of that height.
    [[nodiscard]] static double intrinsicHeight(std::size_t entries, double titleBarHeight);
    // The top-left corner of a tile in the grid of that width.
    [[nodiscard]] static std::pair<double, double> itemOrigin(std::size_t index, double width);

    // What a tile starts: nothing unless the item has an id, a name and a path.
    [[nodiscard]] static std::optional<LaunchAppInfo> launchInfo(const ApplicationItemModel* item);
    // The icon of an item without an icon address, and of one whose icon failed.
    [[nodiscard]] static std::string_view placeholderIconName(const ApplicationItemModel* item);
    [[nodiscard]] static std::string_view defaultIconName() { return "home_device_app_default_icon"; }

    [[nodiscard]] static std::optional<TileLook> tileLook(CustomViewState state);
    // The empty box scales about its centre.
    [[nodiscard]] static std::optional<TileLook> emptyBoxLook(CustomViewState state);
    [[nodiscard]] static std::string_view titleColor(bool isOffline) { return isOffline ? "Black_60" : "Black_90"; }
    [[nodiscard]] static std::string_view nameColor(bool isOffline) { return isOffline ? "Black_35" : "Black_90"; }
    [[nodiscard]] static double tileIconAlpha(bool isOffline) { return isOffline ? 0.6 : 1.0; }
    [[nodiscard]] static double emptyIconAlpha(bool isOffline) { return isOffline ? 0.7 : 1.0; }
};
