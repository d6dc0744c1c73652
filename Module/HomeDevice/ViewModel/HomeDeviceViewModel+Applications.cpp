#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Extension/Double+Text.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceAppCache.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "Resources/Localizable.h"

#include <cstdio>

std::shared_ptr<HomeDeviceApplicationViewModel>
HomeDeviceViewModel::makeApplicationModel(std::vector<std::shared_ptr<ApplicationItemModel>> apps) {
    auto model = HomeDeviceApplicationViewModel::make(shownDevice(), std::move(apps));
    model->delegate = weak_from_this();
    return model;
}

void HomeDeviceViewModel::getDeviceAppList() {
    const auto& device = shownDevice();
    if (!device)
        return;
    const std::string deviceId = device->deviceID;
    if (isNeedCheckUseAppCache) {
        isNeedCheckUseAppCache = false;
        getDeviceAppCache(deviceId);
    }
    if (!services_.appList)
        return;
    std::weak_ptr<HomeDeviceViewModel> weak = weak_from_this();
    (void)services_.appList(deviceId)
        .done([weak, deviceId](const DataResponse<ApplicationListResponse>& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            saveDeviceAppCache(deviceId, reply.data);
            // A list for a device no longer shown would put its applications under another device's card.
            if (!self->shownDevice() || self->shownDevice()->deviceID != deviceId)
                return;
            self->applyApplicationList(reply.data);
        })
        .catchError([weak](const Error& error) {
            if (auto self = weak.lock(); self && self->dataErrorHandler)
                self->dataErrorHandler(error);
        });
}

void HomeDeviceViewModel::getDeviceAppCache(const std::string& currentDeviceId) {
    Log::debug("本地-使用缓存-" + currentDeviceId);
    auto cached = HomeDeviceAppCache::read(currentDeviceId);
    if (!cached)
        return;
    std::string first;
    if (!cached->deviceAppList.empty() && cached->deviceAppList.front() && cached->deviceAppList.front()->dappId)
        first = *cached->deviceAppList.front()->dappId;
    Log::debug("本地-读到缓存数据-" + first);
    applyApplicationList(*cached);
}

void HomeDeviceViewModel::saveDeviceAppCache(const std::string& deviceId, const ApplicationListResponse& response) {
    HomeDeviceAppCache::save(deviceId, response);
}

void HomeDeviceViewModel::applyApplicationList(const ApplicationListResponse& list) {
    if (isFirstLoading) {
        isFirstLoading = false;
        const double now = services_.now ? services_.now() : homeLoadingTime;
        StatisticsEvent::report("event_home_loading_time", {{"duration", fixedText(now - homeLoadingTime, 3)}});
    }
    std::vector<std::shared_ptr<ApplicationItemModel>> apps;
    for (const auto& app : list.deviceAppList) {
        if (apps.size() == kShownApplications)
            break;
        apps.push_back(app ? app : std::make_shared<ApplicationItemModel>());
    }
    if (apps.empty()) {
        for (size_t i = 0; i < kShownApplications; ++i) {
            auto empty = std::make_shared<ApplicationItemModel>();
            empty->isLocalData = true;
            apps.push_back(std::move(empty));
        }
    }
    applicationModel = makeApplicationModel(std::move(apps));
    if (applicationFinishHandler)
        applicationFinishHandler();
    if (isHavePinAction) {
        isHavePinAction = false;
        if (applicationPinFinishHandler)
            applicationPinFinishHandler(true, true);
    }
    if (isHaveUnPinAction) {
        isHaveUnPinAction = false;
        if (applicationPinFinishHandler)
            applicationPinFinishHandler(false, true);
    }
}

void HomeDeviceViewModel::setApplicationPinned(bool pin, const std::shared_ptr<ApplicationItemModel>& app) {
    const auto& device = shownDevice();
    if (!device || !app || !app->dappId || !services_.pin)
        return;
    StatisticsEvent::report("click_home_pinned", {{"type_string", std::string(pin ? "pinned" : "unpinned")}});
    std::weak_ptr<HomeDeviceViewModel> weak = weak_from_this();
    (void)services_.pin(device->deviceID, *app->dappId, pin)
        .done([weak, pin](const DataResponse<ApplicationPinResponse>&) {
            auto self = weak.lock();
            if (!self)
                return;
            (pin ? self->isHavePinAction : self->isHaveUnPinAction) = true;
            self->getDeviceList();
        })
        .catchError([weak](const Error& error) {
            if (auto self = weak.lock(); self && self->applicationPinErrorHandler)
                self->applicationPinErrorHandler(error);
        });
}

void HomeDeviceViewModel::endApplication(const std::shared_ptr<ApplicationItemModel>& app) {
    const auto& device = shownDevice();
    if (!device || !app || !app->dappId || !services_.endApp)
        return;
    const std::string name = app->name.value_or("");
    std::weak_ptr<HomeDeviceViewModel> weak = weak_from_this();
    (void)services_.endApp(device->deviceID, *app->dappId)
        .done([weak, name](const BaseResponse& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            if (self->applicationEndFinishHandler)
                self->applicationEndFinishHandler(reply.code == 0, name);
            self->getDeviceList();
        })
        .catchError([weak](const Error& error) {
            if (auto self = weak.lock(); self && self->applicationEndErrorHandler)
                self->applicationEndErrorHandler(error);
        });
}

void HomeDeviceViewModel::handleApplicationAction(HomeDeviceUserAction action,
                                                  const std::shared_ptr<ApplicationItemModel>& app) {
    if (!app)
        return;
    switch (action) {
    case HomeDeviceUserAction::startApp:
    case HomeDeviceUserAction::showApp:
        startOrShowApplication(app);
        return;
    case HomeDeviceUserAction::endApp:
        if (applicationEndPopupHandler)
            applicationEndPopupHandler(app);
        return;
    case HomeDeviceUserAction::onPin:
        setApplicationPinned(true, app);
        return;
    case HomeDeviceUserAction::unPin:
        setApplicationPinned(false, app);
        return;
    case HomeDeviceUserAction::hasConnectByOtherAction:
        if (showConnectByOtherActionTips)
            showConnectByOtherActionTips();
        reportAppClick(app);
        return;
    case HomeDeviceUserAction::closeConnectByOtherAndOpenApp:
        if (userClickInApp)
            userClickInApp(action, app);
        return;
    default:
        return;
    }
}

void HomeDeviceViewModel::startOrShowApplication(const std::shared_ptr<ApplicationItemModel>& app) {
    if (!checkCanStartConnect()) {
        if (showToast)
            showToast(Localizable::HomeView::Connect::noNetStartConnect(), HomeDeviceToastLevel::haveIconWithError);
        return;
    }
    const auto& device = shownDevice();
    if (!device)
        return;
    bool launchedInOpenSession = false;
    if (windows_.focusControlWindow && windows_.focusControlWindow(device->deviceID)) {
        launchedInOpenSession = true;
        if (auto launch = launchInfo(*app); launch && windows_.launchInControlWindow)
            windows_.launchInControlWindow(device->deviceID, *launch);
    }
    if (!launchedInOpenSession)
        startControl(app, false);
    reportAppClick(app);
}

void HomeDeviceViewModel::reportAppClick(const std::shared_ptr<ApplicationItemModel>& app) const {
    StatisticsEvent::report("click_home_app", {{"type_bool", app->pinedAt.has_value()},
                                               {"content_num", app->index},
                                               {"state_bool", !(app->appStatus && *app->appStatus == 1)},
                                               {"state_string", stateWord()}});
}
