/*
 * Keeps the edited list and its snapshot, and turns the table's events into changes of that list.
 * A removal or an accepted drop changes originalApps first, then updates the table, then runs
 * appAdjustFinishedCallback, so both observers see the finished list. hasChanges compares the list
 * with the snapshot by position, and updateIfAppManageChanged sends its ids in their current
 * order. The end of a drag stops the scrolling and clears the pressed marks.
 */
#include "Module/ManageApp/ViewModel/ManageAppViewModel.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Module/ManageApp/ViewModel/ManageAppDragMaths.h"

#include <algorithm>

ManageAppViewModel::ManageAppViewModel(std::shared_ptr<DeviceModel> deviceModel, Apps apps, BatchPin send)
    : deviceModel(std::move(deviceModel)), originalApps(std::move(apps)), send_(std::move(send)) {
    copyedApps_.reserve(originalApps.size());
    // The loop reads the member because the parameter was moved from above. A null entry stays
    // null in the snapshot, so that both lists keep matching indices.
    for (const auto& app : originalApps)
        copyedApps_.push_back(app ? app->copyModel() : nullptr);
    if (!send_)
        send_ = [](const API& target) { return makeAPIRequest<DataResponse<ApplicationListResponse>>(target); };
}

bool ManageAppViewModel::hasChanges() const {
    if (copyedApps_.size() != originalApps.size())
        return true;
    for (std::size_t i = 0; i < originalApps.size(); ++i) {
        const auto& before = copyedApps_[i];
        const auto& now = originalApps[i];
        // Two nulls count as equal, one null as a change.
        if (!before || !now) {
            if (before != now)
                return true;
            continue;
        }
        if (!before->hasSameContent(*now))
            return true;
    }
    return false;
}

void ManageAppViewModel::updateIfAppManageChanged(std::function<void()> successCallBack,
                                                  std::function<void(const Error&)> failCallBack) {
    std::vector<std::string> ids;
    ids.reserve(originalApps.size());
    // An entry without an id still takes its place in the request, as an empty string.
    for (const auto& app : originalApps)
        ids.push_back(app && app->dappId ? *app->dappId : std::string());
    const std::string deviceID = deviceModel ? deviceModel->deviceID : std::string();
    (void)send_(API::batchPinApp(deviceID, std::move(ids)))
        .done([successCallBack](const DataResponse<ApplicationListResponse>&) {
            Log::debug("[ManageApp] 埋点-appListEditSuccess-应用管理编辑成功");
            StatisticsEvent::report("app_list_edit_success");
            if (successCallBack)
                successCallBack();
        })
        .catchError([failCallBack](const Error& error) {
            Log::error("[ManageApp] App Manage: " + error.description());
            if (failCallBack)
                failCallBack(error);
        });
}

void ManageAppViewModel::resetPressedCells() {
    bool changed = false;
    for (const auto& app : originalApps) {
        if (!app || !app->isPressed)
            continue;
        app->isPressed = false;
        changed = true;
        Log::debug("[ManageApp] 重置 app '" + app->name.value_or("") + "' 的 pressed 状态");
    }
    // The flags are cleared before the reload, so if the reload led back here through a selection
    // change, the nested call would find nothing pressed and end at this point.
    if (!changed)
        return;
    Log::debug("[ManageApp] 检测到 cell 状态变化，重新加载表格");
    if (tableView)
        tableView->reloadData();
}

std::shared_ptr<ApplicationItemModel> ManageAppViewModel::item(std::size_t row) const {
    return row < originalApps.size() ? originalApps[row] : nullptr;
}

void ManageAppViewModel::removeApp(const std::shared_ptr<ApplicationItemModel>& item) {
    if (!item)
        return;
    // Compares pointers, not content: an equal copy of the item is not found.
    const auto found = std::find(originalApps.begin(), originalApps.end(), item);
    if (found == originalApps.end())
        return;
    // Taken before the erase, which invalidates the iterator. The item parameter may refer to an
    // element of originalApps itself, so it must not be read after the erase either.
    const auto row = std::size_t(found - originalApps.begin());
    originalApps.erase(found);
    if (tableView)
        tableView->removeRow(row);
    if (appAdjustFinishedCallback)
        appAdjustFinishedCallback();
}

std::string ManageAppViewModel::writeRows(const std::vector<std::size_t>& rows) {
    return ManageAppDragMaths::encodeRows(rows);
}

void ManageAppViewModel::validateDrop(double locationY) {
    handleCustomAutoScroll(locationY);
}

bool ManageAppViewModel::acceptDrop(const std::optional<std::string>& data, std::size_t row) {
    // Comes before the checks so that a refused drop ends the scrolling too.
    stopAutoScroll();
    if (!data)
        return false;
    const auto rows = ManageAppDragMaths::decodeRows(*data);
    if (!rows)
        return false;
    // The data names rows of this list: a row it no longer has, or a drop past its end, cannot be placed.
    if (row > originalApps.size() || (!rows->empty() && rows->front() >= originalApps.size()))
        return false;
    // Only the first row named in the data is moved. With A B C D, data "0" and row 3, the
    // destination is 2 and the list becomes B C A D; row 4, just past the end, puts A last.
    if (!rows->empty())
        if (const auto destination = ManageAppDragMaths::dropDestination(rows->front(), row)) {
            auto moved = originalApps[rows->front()];
            originalApps.erase(originalApps.begin() + std::ptrdiff_t(rows->front()));
            originalApps.insert(originalApps.begin() + std::ptrdiff_t(*destination), std::move(moved));
        }
    if (tableView)
        tableView->reloadData();
    if (appAdjustFinishedCallback)
        appAdjustFinishedCallback();
    // A drop that moves nothing, on its own row or with empty data, still counts as accepted, with
    // a reload and a callback.
    return true;
}

// Needed besides acceptDrop because a drag can also end without a drop on the table.
void ManageAppViewModel::draggingSessionEnded() {
    stopAutoScroll();
    if (tableView)
        tableView->clearDropTarget();
    resetPressedCells();
}

// Can be called when no timer is running; isAutoScrolling is false afterwards.
void ManageAppViewModel::stopAutoScroll() {
    if (scrollTimer_)
        scrollTimer_->invalidate();
    scrollTimer_.reset();
    currentScrollSpeed_ = 0;
}
