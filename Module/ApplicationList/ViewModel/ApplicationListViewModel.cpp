#include "Module/ApplicationList/ViewModel/ApplicationListViewModel.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"

#include <algorithm>

ApplicationListServices ApplicationListViewModel::programServices() {
    ApplicationListServices s;
    s.appList = [](const API& target) { return makeAPIRequest<DataResponse<ApplicationListResponse>>(target); };
    s.pin = [](const API& target) { return makeAPIRequest<DataResponse<ApplicationPinResponse>>(target); };
    return s;
}

std::shared_ptr<ApplicationListViewModel> ApplicationListViewModel::make(ApplicationListServices services,
                                                                         std::optional<HomeDeviceWindows> windows) {
    std::shared_ptr<ApplicationListViewModel> model(
        new ApplicationListViewModel(std::move(services), std::move(windows)));
    model->observeStreamerPush();
    return model;
}

ApplicationListViewModel::ApplicationListViewModel(ApplicationListServices services,
                                                   std::optional<HomeDeviceWindows> windows)
    : services_(std::move(services)), windows_(std::move(windows)) {
    applictaionCellModelList.assign(
        kPlaceholderRows,
        ApplictaionSearchCellModel{nullptr, ApplictaionSearchCellStatus::normal, ApplicationNormalCellStatus::preload});
}

std::shared_ptr<DeviceModel> ApplicationListViewModel::device() const {
    return currentDeviceModel ? currentDeviceModel->deviceInfo : nullptr;
}

void ApplicationListViewModel::observeStreamerPush() {
    std::weak_ptr<ApplicationListViewModel> weak = weak_from_this();
    pushObservation = NotificationCenter::defaultCenter().observe(NotificationName::receiveStreamerPush, nullptr,
                                                                  &DispatchQueue::main(), [weak](const Notification&) {
                                                                      if (auto self = weak.lock())
                                                                          self->fetchApplicationList(false);
                                                                  });
}

void ApplicationListViewModel::fetchApplicationList(bool showLoading) {
    const auto listed = device();
    if (!listed || !services_.appList)
        return;
    const std::string deviceId = listed->deviceID;
    // The reply keeps the model until it has been handled, as the page expects of its model.
    auto self = shared_from_this();
    (void)services_.appList(API::getDeviceAppList(deviceId))
        .done([self, deviceId, showLoading](const DataResponse<ApplicationListResponse>& reply) {
            // The card may have moved on to another device while this list was on its way.
            const auto now = self->device();
            if (!now || now->deviceID != deviceId)
                return;
            Applications list;
            for (const auto& item : reply.data.deviceAppList)
                if (item)
                    list.push_back(item);
            if (list.empty()) {
                self->currentDeviceApplication.reset();
            } else {
                self->updateApplicationList(list);
                self->refreshCellModelList();
            }
            if (showLoading)
                self->reportListShown(list);
            if (self->applicationFinishHandler)
                self->applicationFinishHandler();
        })
        .catchError([self](const Error& error) {
            if (self->dataErrorHandler)
                self->dataErrorHandler(error);
        });
}

void ApplicationListViewModel::reportListShown(const Applications& list) const {
    const auto pinned = std::count_if(list.begin(), list.end(), [](const Application& a) { return a->pinedAt; });
    const auto stores = std::count_if(list.begin(), list.end(), [](const Application& a) { return a->appType == 1; });
    StatisticsEvent::report("show_app_list", {{"count_num", static_cast<std::int64_t>(list.size())},
                                              {"type_num", static_cast<std::int64_t>(pinned)},
                                              {"content_num", static_cast<std::int64_t>(stores)}});
}

void ApplicationListViewModel::refreshCellModelList() {
    if (!currentDeviceApplication)
        return;
    const Applications* source = &*currentDeviceApplication;
    Applications found;
    if (userSearchInput && !userSearchInput->empty()) {
        found = filterApplications(*userSearchInput);
        if (found.empty()) {
            applictaionCellModelList = {
                {nullptr, ApplictaionSearchCellStatus::serrchNoResult, ApplicationNormalCellStatus::normal}};
            return;
        }
        source = &found;
    }
    const auto listed = device();
    const bool unreachable = listed && (listed->localStatus == DeviceLocalStatus::offline ||
                                        listed->localStatus == DeviceLocalStatus::beConnect);
    std::vector<ApplictaionSearchCellModel> rows;
    rows.reserve(source->size() + 1);
    for (const auto& app : *source)
        rows.push_back({app, ApplictaionSearchCellStatus::normal,
                        unreachable ? ApplicationNormalCellStatus::disable : ApplicationNormalCellStatus::normal});
    rows.push_back({nullptr, ApplictaionSearchCellStatus::searchTirp, ApplicationNormalCellStatus::normal});
    applictaionCellModelList = std::move(rows);
}

void ApplicationListViewModel::changeOrderType(ApplicationListOrderType type) {
    if (type == listDataOrderType)
        return;
    listDataOrderType = type;
    if (!currentDeviceApplication)
        return;
    updateApplicationList(*currentDeviceApplication);
    refreshCellModelList();
    if (applicationFinishHandler)
        applicationFinishHandler();
}

void ApplicationListViewModel::setPinned(bool isPin, const Application& app,
                                         const std::optional<std::string>& replacing) {
    const auto listed = device();
    if (!listed || !app || !app->dappId)
        return;
    if (isPin && currentDeviceApplication && !(replacing && !replacing->empty())) {
        Applications pinned;
        std::copy_if(currentDeviceApplication->begin(), currentDeviceApplication->end(), std::back_inserter(pinned),
                     [](const Application& a) { return a->pinedAt.has_value(); });
        if (static_cast<int>(pinned.size()) >= maxPinCount) {
            if (showReplaceHandler)
                showReplaceHandler(app, pinned);
            return;
        }
    }
    if (!services_.pin)
        return;
    const API target = isPin ? API::onPinDeviceApp(listed->deviceID, *app->dappId, replacing)
                             : API::unPinDeviceApp(listed->deviceID, *app->dappId, replacing);
    auto self = shared_from_this();
    (void)services_.pin(target)
        .done([self, isPin](const DataResponse<ApplicationPinResponse>& reply) {
            if (self->applicationPinFinishHandler)
                self->applicationPinFinishHandler(isPin, reply.code == 0);
            self->fetchApplicationList(false);
        })
        .catchError([self, isPin](const Error& error) {
            if (self->applicationPinErrorHandler)
                self->applicationPinErrorHandler(isPin, error);
        });
}

void ApplicationListViewModel::launchApplication(const Application& app) {
    const auto listed = device();
    if (!listed)
        return;
    if (windows().focusControlWindow && windows().focusControlWindow(listed->deviceID)) {
        if (!app)
            return;
        if (const auto info = HomeDeviceViewModel::launchInfo(*app); info && windows().launchInControlWindow)
            (void)windows().launchInControlWindow(listed->deviceID, *info);
        return;
    }
    openControlWindow(app, false);
}

void ApplicationListViewModel::openControlWindow(const Application& application, bool force) {
    const auto listed = device();
    if (!listed)
        return;
    const bool open = windows().closeControlWindow && windows().closeControlWindow(listed->deviceID, {});
    isConnecting = open;
    if (open)
        return;
    createControlWindow(application, force);
}

void ApplicationListViewModel::createControlWindow(const Application& application, bool force) {
    const auto listed = device();
    if (!listed || !windows().openControlWindow)
        return;
    ConnectDeviceInput input = HomeDeviceViewModel::controlInput(listed, windows(), force);
    input.enterSource = EnterSourceType::appList;
    if (application)
        input.launchAppInfo = HomeDeviceViewModel::launchInfo(*application);
    windows().openControlWindow(input, {});
}
