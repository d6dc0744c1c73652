/*
 * Holds the state behind the device page and sends its requests, reporting back through handlers
 * that may be unset. A device enters through reloadDevice, which picks the page header and fetches
 * the pinned applications. Waking a device starts a one-second timer whose start time is also kept
 * in the shared home data, so a later model can resume it; running out sets a failure flag that
 * refreshTopView turns into the failure header. Request and timer callbacks hold the model weakly,
 * so a late reply does not keep a closed page alive. Window calls try an existing window before
 * creating a new one.
 */
#include "Module/NowDevice/ViewModel/NowDeviceViewModel.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Pindle/Core/PindleEvent.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Reachability.h"

// Callers check the request members before use, so a partly filled set also works: a missing
// request makes its action do nothing.
NowDeviceServices NowDeviceViewModel::programServices() {
    NowDeviceServices s;
    s.pinnedApps = [](const std::string& id) {
        return makeAPIRequest<DataResponse<ApplicationListResponse>>(API::getAllPinApp(id));
    };
    s.reboot = [](const std::string& id) {
        return makeAPIRequest<DataResponse<ApplicationPinResponse>>(API::devicereboot(id));
    };
    s.unbind = [](const std::string& id) { return makeAPIRequest<BaseResponse>(API::deviceUnbind(id)); };
    s.disconnectAll = [](const std::string& id) { return makeAPIRequest<BaseResponse>(API::disconnectAll(id)); };
    s.disconnectOne = [](const std::string& id, const std::string& client) {
        return makeAPIRequest<BaseResponse>(API::disconnectOne(id, client));
    };
    s.wakeOnLan = [](const std::string& id) {
        return makeAPIRequest<DataResponse<WakeOnLanReqModel>>(API::wakeOnLanReq(id));
    };
    s.networkReachable = [] { return Reachability::isNetworkReachable(); };
    // Wall time is used because the start of a count-down is stored and compared later, possibly
    // by another model.
    s.now = [] { return Clock::current().wallTime(); };
    s.connectAttempt = [] { Pindle::PindleEvent::create("client_connect_attempt", Pindle::AnyValue::Map{})->push(); };
    return s;
}

std::shared_ptr<NowDeviceViewModel> NowDeviceViewModel::make(NowDeviceServices services,
                                                             std::optional<HomeDeviceWindows> windows) {
    // The constructor is private, so make_shared cannot reach it. The object must be owned by a
    // shared_ptr before any method calls weak_from_this, otherwise the weak pointers would be
    // empty and replies would be dropped.
    std::shared_ptr<NowDeviceViewModel> model(new NowDeviceViewModel(std::move(services), std::move(windows)));
    model->endWakeOnLanTimer();
    return model;
}

NowDeviceViewModel::NowDeviceViewModel(NowDeviceServices services, std::optional<HomeDeviceWindows> windows)
    : services_(std::move(services)), windows_(std::move(windows)) {}

std::string NowDeviceViewModel::stateWord() const {
    return currentDevice ? std::string(analyticsStatusWord(currentDevice->localStatus)) : std::string();
}

void NowDeviceViewModel::countdownText(const std::string& text) const {
    if (wakeOnLanCountdownResult)
        wakeOnLanCountdownResult(text);
}

// The device is stored first because refreshTopView reads its status from currentDevice. A null
// device just clears currentDevice: the header and application list stay as they were and no
// handler runs.
void NowDeviceViewModel::reloadDevice(const std::shared_ptr<DeviceModel>& device) {
    currentDevice = device;
    if (!device)
        return;
    refreshTopView(device->participantsInfo);
    fetchPinedAppList(device->deviceID);
    if (didFinishHandler)
        didFinishHandler();
}

void NowDeviceViewModel::refreshTopView(const std::vector<ParticipantsInfo>& infoList) {
    if (currentDevice && currentDevice->localStatus == DeviceLocalStatus::offline) {
        // An offline device without a failed wake may still be counting down, so this path returns
        // before the shared record and the count-down text are cleared. Without the early return,
        // each reload during a boot would wipe the running count-down.
        if (!infoList.empty() || !wakeOnLanFail) {
            topZoneDisplayTpe = NowDeviceHomeHeaderType::none;
            return;
        }
        Log::verbose("远程开机-开机失败了");
        topZoneDisplayTpe = NowDeviceHomeHeaderType::wakeOnFail;
    } else {
        // The device left the offline state while the timer was running, so the wake has done its
        // work and the count-down stops.
        if (wakeOnTimer_ && !wakeOnLanFail)
            endWakeOnLanTimer();
        // A device seen in any other state has nothing left to fail: its next offline spell starts clean.
        wakeOnLanFail = false;
        topZoneDisplayTpe = infoList.empty() ? NowDeviceHomeHeaderType::none : NowDeviceHomeHeaderType::controller;
    }
    // Reached once a wake has failed or the device is no longer offline: the record gets no start
    // time and the empty text takes the count-down off the page.
    SpiltHomeDeviceData::shared().updateWakeOnLanRecord(currentDevice, std::nullopt);
    countdownText("");
}

void NowDeviceViewModel::fetchPinedAppList(const std::string& deviceID) {
    if (!services_.pinnedApps)
        return;
    std::weak_ptr<NowDeviceViewModel> weak = weak_from_this();
    (void)services_.pinnedApps(deviceID)
        .done([weak](const DataResponse<ApplicationListResponse>& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            self->appDataSource = reply.data.deviceAppList;
            // The flag limits the report to the first successful reply, though the list is fetched
            // again on each reload.
            if (!self->hasReportedAppListNewUI) {
                const auto count = std::int64_t(self->appDataSource.size());
                StatisticsEvent::report("show_ready_app_list_newUI", {{"count_num", count}});
                Log::info("详情页-埋点-上报应用列表展示事件，应用数量: " + std::to_string(count));
                self->hasReportedAppListNewUI = true;
            }
            if (self->fetchedAppFinishHandler)
                self->fetchedAppFinishHandler();
        })
        .catchError([](const Error& error) { Log::error("NowDevice - " + error.description()); });
}

// The outcome is only logged; neither success nor failure reaches a page handler.
void NowDeviceViewModel::rebootDeviceAction() {
    if (!currentDevice || !services_.reboot)
        return;
    (void)services_.reboot(currentDevice->deviceID)
        .done([](const DataResponse<ApplicationPinResponse>&) { Log::debug("重启设备-请求成功"); })
        .catchError([](const Error& error) { Log::debug("重启设备-请求报错-" + error.description()); });
}

void NowDeviceViewModel::requestDeleteDevice(const std::string& deviceID) {
    if (!services_.unbind)
        return;
    std::weak_ptr<NowDeviceViewModel> weak = weak_from_this();
    // This copies the window functions, so the deleted device's control window can still be closed
    // if the model is gone when the reply arrives.
    auto windows = this->windows();
    (void)services_.unbind(deviceID)
        .done([windows, deviceID](const BaseResponse&) {
            if (windows.closeControlWindow)
                (void)windows.closeControlWindow(deviceID, {});
        })
        .catchError([weak](const Error& error) {
            Log::error("删除设备失败:" + error.description());
            if (auto self = weak.lock(); self && self->dataErrorHandler)
                self->dataErrorHandler(error);
        });
}

void NowDeviceViewModel::disconnectAll() {
    if (!currentDevice || !services_.disconnectAll)
        return;
    std::int64_t assisting = 0;
    std::int64_t controlling = 0;
    for (const auto& info : currentDevice->participantsInfo) {
        // Each comparison adds 0 or 1. Participants with types 1, 1 and 2 give assisting 1 and
        // controlling 2, and another type would count in the total alone.
        assisting += info.connectTypeRaw == 2;
        controlling += info.connectTypeRaw == 1;
    }
    StatisticsEvent::report("click_disconnect_all_newUI",
                            {{"count_num", std::int64_t(currentDevice->participantsInfo.size())},
                             {"content_num", assisting},
                             {"content2_num", controlling}});
    // The id is copied because currentDevice may point to another device by the time the reply is
    // logged.
    const std::string deviceID = currentDevice->deviceID;
    std::weak_ptr<NowDeviceViewModel> weak = weak_from_this();
    (void)services_.disconnectAll(deviceID)
        .done([deviceID](const BaseResponse&) { Log::debug("断开所有设备-成功-" + deviceID); })
        .catchError([weak](const Error& error) {
            if (auto self = weak.lock(); self && self->dataErrorHandler)
                self->dataErrorHandler(error);
        });
}

void NowDeviceViewModel::disconnectOne(const std::string& clientID) {
    if (!currentDevice || !services_.disconnectOne)
        return;
    // A client that is not in the list is reported as "control" too, and the request is still
    // sent.
    std::string type = "control";
    for (const auto& info : currentDevice->participantsInfo) {
        if (info.clientId == clientID) {
            if (info.connectTypeRaw == 2)
                type = "assistance";
            break;
        }
    }
    StatisticsEvent::report("click_disconnect_newUI", {{"type_string", type}});
    const std::string deviceID = currentDevice->deviceID;
    std::weak_ptr<NowDeviceViewModel> weak = weak_from_this();
    (void)services_.disconnectOne(deviceID, clientID)
        .done(
            [deviceID, clientID](const BaseResponse&) { Log::debug("断开单个设备-成功-" + deviceID + "-" + clientID); })
        .catchError([weak](const Error& error) {
            if (auto self = weak.lock(); self && self->dataErrorHandler)
                self->dataErrorHandler(error);
        });
}

void NowDeviceViewModel::wakeOnLanCurrentDevice() {
    if (!currentDevice || !services_.wakeOnLan)
        return;
    std::weak_ptr<NowDeviceViewModel> weak = weak_from_this();
    (void)services_.wakeOnLan(currentDevice->deviceID)
        .done([weak](const DataResponse<WakeOnLanReqModel>& reply) {
            auto self = weak.lock();
            if (!self)
                return;
            // The reply must be stored before the timer starts, because startWakeOnLanTimer passes
            // it on to the shared record.
            self->wakeOnLanReqModel = reply.data;
            self->startWakeOnLanTimer(false, 0);
            if (self->wakeOnLanResult)
                self->wakeOnLanResult(WakeOnLanResultType::success, std::nullopt);
            // Sent after the timer start, which has already sent a remaining-time text, so the
            // command-sent text is the one that stays until the next tick.
            self->countdownText(WakeOnLanCountdown::kCommandSent);
            Log::debug("远程开机-发送成功");
        })
        .catchError([weak](const Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            Log::error("远程开机-发送失败 " + error.description());
            const auto type = WakeOnLanCountdown::failureType(error);
            Log::debug(type == WakeOnLanResultType::noDeviceError ? "远程开机-发送失败-分类-noDeviceError"
                                                                  : "远程开机-发送失败-分类-normalError");
            if (self->wakeOnLanResult)
                self->wakeOnLanResult(type, error);
            StatisticsEvent::report("click_device_boot_send",
                                    {{"state_string", WakeOnLanCountdown::failureState(type)}});
            // The failure is reported at once, while the count-down text is cleared a second
            // later. The weak pointer covers a page closed in between.
            DispatchQueue::main().asyncAfter(1.0, [weak] {
                if (auto model = weak.lock())
                    model->countdownText("");
            });
        });
}

void NowDeviceViewModel::startWakeOnLanTimer(bool isRecovery, int countdown) {
    // Stops an earlier timer so that two never tick together. It also zeroes the count and clears
    // the failure flag, so the count has to be set after it.
    endWakeOnLanTimer();
    // A new wake records its start time and begins at 1, so the first text is for
    // wakeOnLanCountdownNum - 1. A recovery keeps the recorded start: with a countdown of 30 the
    // first text is for wakeOnLanCountdownNum - 30.
    if (!isRecovery) {
        const double now = services_.now ? services_.now() : Clock::current().wallTime();
        SpiltHomeDeviceData::shared().updateWakeOnLanRecord(currentDevice, now, wakeOnLanReqModel);
        wakeOnTimerCount = 1;
    } else {
        wakeOnTimerCount = countdown;
    }
    countdownText(WakeOnLanCountdown::text(wakeOnLanCountdownNum - wakeOnTimerCount));
    std::weak_ptr<NowDeviceViewModel> weak = weak_from_this();
    // The model owns the timer, so a strong capture here would form a cycle and keep both alive.
    wakeOnTimer_ = Timer::scheduled(1.0, true, [weak] {
        if (auto self = weak.lock())
            self->wakeOnTimerTick();
    });
}

void NowDeviceViewModel::wakeOnTimerTick() {
    ++wakeOnTimerCount;
    countdownText(WakeOnLanCountdown::text(wakeOnLanCountdownNum - wakeOnTimerCount));
    Log::verbose("远程开机-倒计时-" + std::to_string(wakeOnTimerCount));
    // Also past the end: a count-down resumed in its last second starts at 120.
    if (wakeOnTimerCount < wakeOnLanCountdownNum)
        return;
    Log::verbose("远程开机-倒计时-到点了");
    endWakeOnLanTimer();
    // Must follow endWakeOnLanTimer, which clears this flag, and precede reloadDevice, which reads
    // it to choose the failure header. If the device is no longer offline, the reload clears it
    // again.
    wakeOnLanFail = true;
    reloadDevice(currentDevice);
    // Needed when the reload sent no empty text itself, as with an offline device that still lists
    // participants.
    countdownText("");
}

// Also serves as the reset of the wake state and may be called with no timer running. A caller
// that wants to show a failure has to set wakeOnLanFail afterwards.
void NowDeviceViewModel::endWakeOnLanTimer() {
    Log::verbose("远程开机-倒计时-取消了");
    wakeOnTimerCount = 0;
    wakeOnLanFail = false;
    if (wakeOnTimer_)
        wakeOnTimer_->invalidate();
    wakeOnTimer_.reset();
}

// Picks up a count-down from the start time in the shared data, found by device id; without a
// record nothing changes.
void NowDeviceViewModel::recoverWakeOnLanCountdown() {
    if (!currentDevice)
        return;
    auto& data = SpiltHomeDeviceData::shared();
    const auto started = data.wakeOnLanData.find(currentDevice->deviceID);
    if (started == data.wakeOnLanData.end())
        return;
    const double now = services_.now ? services_.now() : Clock::current().wallTime();
    if (const auto recovered = WakeOnLanCountdown::recovered(started->second, now)) {
        const int left = wakeOnLanCountdownNum - recovered->count();
        countdownText(WakeOnLanCountdown::text(left));
        startWakeOnLanTimer(true, recovered->count());
        return;
    }
    // The recorded wake can no longer be resumed, so it is handled as a failure. The header is
    // refreshed directly instead of through reloadDevice, which avoids another fetch of the
    // applications.
    data.updateWakeOnLanRecord(currentDevice, std::nullopt);
    wakeOnLanFail = true;
    refreshTopView(currentDevice->participantsInfo);
    if (didFinishHandler)
        didFinishHandler();
}

void NowDeviceViewModel::closeWakeOnLanFail() {
    Log::verbose("远程开机-用户关闭了失败");
    // Clearing the failure flag comes first; otherwise the refresh below would put the failure
    // header straight back for an offline device.
    endWakeOnLanTimer();
    topZoneDisplayTpe = NowDeviceHomeHeaderType::none;
    if (!currentDevice)
        return;
    refreshTopView(currentDevice->participantsInfo);
    if (didFinishHandler)
        didFinishHandler();
}

bool NowDeviceViewModel::checkCanStartConnect(SpiltHomeConnectionState state) const {
    // A missing reachability function counts as no network, so the connection is refused.
    if (!services_.networkReachable || !services_.networkReachable()) {
        Log::debug("停止连接-当前网络不通，不允许发起连接");
        return false;
    }
    if (state != SpiltHomeConnectionState::normal) {
        Log::debug("停止连接-当前信令失败，不允许发起连接");
        return false;
    }
    return true;
}

// Builds the callback handed to the window functions. It checks the status when the window closes,
// not when it opens, and resets just the locally controlled state, so a device that went offline
// meanwhile stays offline. No handler is called.
std::function<void()> NowDeviceViewModel::controlWindowClosed() {
    std::weak_ptr<NowDeviceViewModel> weak = weak_from_this();
    return [weak] {
        auto self = weak.lock();
        if (self && self->currentDevice && self->currentDevice->localStatus == DeviceLocalStatus::hasConnectByLocal)
            self->currentDevice->localStatus = DeviceLocalStatus::online;
    };
}

void NowDeviceViewModel::openControlWindow(const std::shared_ptr<ApplicationItemModel>& app, bool forceJoin) {
    // A second opening of a device whose window is registered closes that window instead.
    if (currentDevice && windows().closeControlWindow &&
        windows().closeControlWindow(currentDevice->deviceID, controlWindowClosed()))
        return;
    createControlWindow(app, forceJoin);
}

// Callers check currentDevice first; this passes it on unchecked.
ConnectDeviceInput NowDeviceViewModel::connectInput(bool forceJoin) const {
    return HomeDeviceViewModel::controlInput(currentDevice, windows(), forceJoin);
}

void NowDeviceViewModel::createControlWindow(const std::shared_ptr<ApplicationItemModel>& app, bool forceJoin) {
    if (!currentDevice)
        return;
    // A launch from an application shortcut is not counted as a connect attempt here; it is marked
    // by its enter source below.
    if (!app && services_.connectAttempt)
        services_.connectAttempt();
    ConnectDeviceInput input = connectInput(forceJoin);
    if (app) {
        input.enterSource = EnterSourceType::shortcut;
        input.launchAppInfo = HomeDeviceViewModel::launchInfo(*app);
    }
    if (windows().openControlWindow)
        windows().openControlWindow(input, controlWindowClosed());
}

bool NowDeviceViewModel::focusControlWindow() const {
    return currentDevice && windows().focusControlWindow && windows().focusControlWindow(currentDevice->deviceID);
}

void NowDeviceViewModel::launchApp(const std::shared_ptr<ApplicationItemModel>& app) {
    if (!app || !currentDevice)
        return;
    // An open window receives the application directly. Going through openControlWindow would
    // close that window instead of using it.
    if (focusControlWindow()) {
        // Without launch info the window has still come to the front, but nothing is started in
        // it.
        if (const auto info = HomeDeviceViewModel::launchInfo(*app); info && windows().launchInControlWindow)
            (void)windows().launchInControlWindow(currentDevice->deviceID, *info);
    } else {
        openControlWindow(app, false);
    }
    // Reported on both paths, whether or not the application could be started.
    StatisticsEvent::report("click_home_app", {{"type_bool", app->pinedAt.has_value()},
                                               {"content_num", app->index},
                                               {"state_bool", app->appStatus != 1},
                                               {"state_string", stateWord()}});
}

// Focusing is tried first because openFileTransferWindow closes a window it finds for the device.
void NowDeviceViewModel::presentFileTransferWindow() {
    if (!currentDevice)
        return;
    if (windows().focusFileWindow && windows().focusFileWindow(currentDevice->deviceID))
        return;
    openFileTransferWindow(false);
}

// Acts as a toggle: when a file window was closed, no new one is created. Without a device it
// falls through to createFileTransferWindow, which returns at once.
void NowDeviceViewModel::openFileTransferWindow(bool forceJoin) {
    if (currentDevice && windows().closeFileWindow && windows().closeFileWindow(currentDevice->deviceID))
        return;
    createFileTransferWindow(forceJoin);
}

void NowDeviceViewModel::createFileTransferWindow(bool forceJoin) {
    if (!currentDevice)
        return;
    ConnectDeviceInput input = connectInput(forceJoin);
    // File transfer also needs this computer's own device info, which the control window input is
    // not given here.
    if (windows().localDevice)
        input.localDeviceInfo = windows().localDevice();
    if (windows().openFileWindow)
        windows().openFileWindow(input);
}
