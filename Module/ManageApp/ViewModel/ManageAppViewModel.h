#pragma once

#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Common/Storage/Network/Response/ApplicationListResponse.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/ManageApp/ViewModel/ManageAppTable.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"
#include "Platform/Timer.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pinned applications of one device while the user edits them: the working list the table shows (removal and
// drag reordering change it, saving sends it), the untouched snapshot it is compared with, and the scrolling of
// the table while a row is dragged near its top or bottom.
class ManageAppViewModel final : public std::enable_shared_from_this<ManageAppViewModel> {
public:
    using Apps = std::vector<std::shared_ptr<ApplicationItemModel>>;
    using BatchPin = std::function<Promise<DataResponse<ApplicationListResponse>>(const API& target)>;

    static constexpr std::string_view kRowDragType = "com.pelq.rowDrag";
    static constexpr double kRowHeight = 64;
    static constexpr double kScrollInterval = 0.03;

    // `send` is makeAPIRequest by default.
    ManageAppViewModel(std::shared_ptr<DeviceModel> deviceModel, Apps apps, BatchPin send = {});

    // The table served; it clears this when it goes.
    ManageAppTable* tableView = nullptr;
    std::shared_ptr<DeviceModel> deviceModel;
    // The working list, in pinned order.
    Apps originalApps;
    [[nodiscard]] const Apps& copyedApps() const { return copyedApps_; }
    // After every removal and every accepted drop.
    std::function<void()> appAdjustFinishedCallback;
    double autoScrollMargin = 100;
    [[nodiscard]] double currentScrollSpeed() const { return currentScrollSpeed_; }
    [[nodiscard]] bool isAutoScrolling() const { return scrollTimer_ != nullptr; }

    // Whether the working list differs from the snapshot: in length, or in the content of a pair.
    [[nodiscard]] bool hasChanges() const;
    // Sends the working list as the device's new pinned list; at most one of the two runs, once, on the main queue.
    void updateIfAppManageChanged(std::function<void()> successCallBack,
                                  std::function<void(const Error&)> failCallBack);
    void resetPressedCells();

    [[nodiscard]] std::size_t numberOfRows() const { return originalApps.size(); }
    // None past the end (asked while the table updates).
    [[nodiscard]] std::shared_ptr<ApplicationItemModel> item(std::size_t row) const;
    // The row's remove button: that very item leaves the list.
    void removeApp(const std::shared_ptr<ApplicationItemModel>& item);

    // The drag's data for the dragged rows.
    [[nodiscard]] static std::string writeRows(const std::vector<std::size_t>& rows);
    // Every move of a drag over the table, at the drag's y in the table. The drop is always a move above the row.
    void validateDrop(double locationY);
    // A drop above `row` of the drag's data (none when the drag carries no row data). False refuses it.
    bool acceptDrop(const std::optional<std::string>& data, std::size_t row);
    void draggingSessionEnded();
    void tableViewSelectionDidChange() { resetPressedCells(); }

    void handleCustomAutoScroll(double locationY);
    void performAutoScroll(int direction);

private:
    void stopAutoScroll();

    Apps copyedApps_;
    BatchPin send_;
    std::unique_ptr<Timer> scrollTimer_;
    double currentScrollSpeed_ = 0;
};
