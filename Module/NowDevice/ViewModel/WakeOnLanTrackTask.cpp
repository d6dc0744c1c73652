/*
 * Turns one wake-up into analytics along two paths that share the list of pending checkpoints. A
 * repeating timer runs checkTimeouts(), which reports a reached checkpoint as offline and takes it
 * off the list. checkWakeOnlanStatus() reports what is still on the list as online once the device
 * is connected, then the time that took. Either path can end the task by dropping the timer.
 */
#include "Module/NowDevice/ViewModel/WakeOnLanTrackTask.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace {

const std::string kLogTag = "[WakeOnLanTrackLog]";
const char* kBootEvent = "click_device_boot_send";

// Wall time, because it is compared with wakeOnlanDate, which counts seconds since 1970.
double now() {
    return Clock::current().wallTime();
}

// Both outcomes send these parameters, and only the state tells them apart. Fields the reply left
// out go as false, "client_wol", an empty string and 0.
std::vector<StatisticsParam> bootParams(const std::string& state, const WakeOnLanReqModel& model) {
    return {
        {StatisticParamKey::state_string, state},
        {StatisticParamKey::type_bool, model.isSameNetwork.value_or(false)},
        {StatisticParamKey::type_string, std::string(model.isRouterWol.value_or(false) ? "router_wol" : "client_wol")},
        {StatisticParamKey::content_string, model.routerModel.value_or("")},
        {StatisticParamKey::content_num, model.assistCount.value_or(0)}};
}

} // namespace

std::string rawValue(WakeOnLanTrackTimerType type) {
    switch (type) {
    case WakeOnLanTrackTimerType::timer2Min:
        return "3";
    case WakeOnLanTrackTimerType::timer5Min:
        return "5";
    case WakeOnLanTrackTimerType::timer10Min:
        return "7";
    }
    return "";
}

// Offline codes are one above the online ones: the 5-minute checkpoint is "5" online and "6"
// offline.
std::string offlineValue(WakeOnLanTrackTimerType type) {
    switch (type) {
    case WakeOnLanTrackTimerType::timer2Min:
        return "4";
    case WakeOnLanTrackTimerType::timer5Min:
        return "6";
    case WakeOnLanTrackTimerType::timer10Min:
        return "8";
    }
    return "";
}

int minutes(WakeOnLanTrackTimerType type) {
    switch (type) {
    case WakeOnLanTrackTimerType::timer2Min:
        return 2;
    case WakeOnLanTrackTimerType::timer5Min:
        return 5;
    case WakeOnLanTrackTimerType::timer10Min:
        return 10;
    }
    return 0;
}

WakeOnLanTrackTask::WakeOnLanTrackTask(std::string deviceId, Host host)
    : wakeOnlanDate(now()), uploadEventFlags{WakeOnLanTrackTimerType::timer2Min, WakeOnLanTrackTimerType::timer5Min,
                                             WakeOnLanTrackTimerType::timer10Min},
      deviceId_(std::move(deviceId)), host_(std::move(host)) {
    // The timer dies with the task, so its block never outlives `this`.
    timer10Min_ = Timer::scheduled(60, true, [this] { checkTimeouts(); });
    Log::debug(kLogTag + "：设备id = " + deviceId_ + ", 开始进行远程开机埋点事件检测。");
}

void WakeOnLanTrackTask::invalidate() {
    if (timer10Min_)
        timer10Min_->invalidate();
    // hasEnded() reads this pointer, so the reset is what marks the task as ended. A second call
    // finds it null and changes nothing.
    timer10Min_.reset();
}

void WakeOnLanTrackTask::checkTimeouts() {
    // A mark counts once reached: the ticks fall exactly on the marks when the wake-up's date is the task's own.
    const double elapsed = now() - wakeOnlanDate;
    // Tested from the longest mark down, since 600 seconds would pass the lower tests too. Ticks
    // between marks ask for the last one again: 180 seconds gives the 2-minute mark, which
    // handleTimeout() ignores once it is off the list.
    if (elapsed >= 600) {
        handleTimeout(WakeOnLanTrackTimerType::timer10Min);
        invalidate();
        Log::debug(kLogTag + "：设备id = " + deviceId_ + ", 远程开机10分钟超时了，不再统计");
    } else if (elapsed >= 300) {
        handleTimeout(WakeOnLanTrackTimerType::timer5Min);
    } else if (elapsed >= 120) {
        handleTimeout(WakeOnLanTrackTimerType::timer2Min);
    }
}

void WakeOnLanTrackTask::handleTimeout(WakeOnLanTrackTimerType type) {
    if (std::find(uploadEventFlags.begin(), uploadEventFlags.end(), type) == uploadEventFlags.end())
        return;
    // Without a device the mark stays pending, so a later tick before the next mark can try it
    // again.
    const auto device = host_.device ? host_.device(deviceId_) : nullptr;
    if (!device)
        return;
    // Taken off before the model is checked, so a mark met without a model is used up and sends no
    // event.
    std::erase(uploadEventFlags, type);
    if (!wakeOnLanReqModel)
        return;
    StatisticsEvent::report(kBootEvent, bootParams(offlineValue(type), *wakeOnLanReqModel));
    Log::debug(kLogTag + "：设备id = " + device->deviceID + ", 远程开机" + std::to_string(minutes(type)) +
               "分钟超时了，上报离线埋点, wakeonlanModel = " + wakeOnLanReqModel->description() + ")");
}

void WakeOnLanTrackTask::checkWakeOnlanStatus() {
    if (hasEnded())
        return;
    const auto device = host_.device ? host_.device(deviceId_) : nullptr;
    if (!device || !wakeOnLanReqModel)
        return;
    if (device->status.wrappedValue != DeviceStatus::connected)
        return;
    // A device seen at 90 seconds sends all three codes, "3", "5" and "7". Seen at 200 seconds,
    // with the 2-minute mark already reported offline, it sends "5" and "7".
    for (const auto type : uploadEventFlags) {
        StatisticsEvent::report(kBootEvent, bootParams(rawValue(type), *wakeOnLanReqModel));
        Log::debug(kLogTag + "：设备id = " + deviceId_ + ", 当前在线了，上报" + std::to_string(minutes(type)) +
                   "分钟在线埋点, wakeonlanModel = " + wakeOnLanReqModel->description());
    }
    // From here on further calls return at the top, so the online time is reported once per task.
    invalidate();
    const auto seconds = static_cast<int64_t>(std::trunc(now() - wakeOnlanDate));
    const bool sameNetwork = wakeOnLanReqModel->isSameNetwork.value_or(false);
    StatisticsEvent::report("control_boot_online_time", {{StatisticParamKey::content_string, std::to_string(seconds)},
                                                         {StatisticParamKey::type_bool, sameNetwork}});
    Log::debug(kLogTag + "：设备id = " + deviceId_ + ", 当前在线了，上报统计上线时长埋点，时长 = " +
               std::to_string(seconds) + ", isSameNetwork = " + (sameNetwork ? "true" : "false"));
    // The task already counts as ended when the callback runs.
    if (host_.endRecord)
        host_.endRecord(device);
}
