/*
 * Sends the usage events that close a control session. closeConnect reports the end of the session
 * and, if no picture had been displayed, a failed start with the last recorded connection error.
 * reportConnectDuration is called from the queued end of the teardown for a session that did
 * connect, and reports its length together with the device's sound, shortcut and video mode
 * settings. Both take their times from the streamer model and the wall clock.
 */
#include "Common/Common/Tracker/TrackerLog+Events.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/Model/VideoSettingTypes.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Platform/Clock.h"

#include <cmath>

namespace {

// A device without an entry counts as enabled, so true is reported until a value has been stored
// for it.
bool perDeviceFlag(const std::map<std::string, bool>& values, const std::string& key) {
    auto found = values.find(key);
    return found == values.end() ? true : found->second;
}

} // namespace

void ConnectManager::closeConnect() {
    // The events below are keyed by the device id. A session that has just a share id leaves here,
    // before any of the steps that follow.
    if (!deviceId)
        return;
    auto& model = controlStreamerModel();
    const double now = Clock::current().wallTime();
    // The model keeps seconds and the events take whole milliseconds: 100.5 becomes 100500. The
    // duration field further down stays in seconds.
    const auto startMillis = static_cast<int64_t>(model.controlPanelViewShowTime * 1000);
    const std::string source(rawValue(enterSource));
    ControlSessionAnalytics::statistics("event_control_end", {{"device_id", *deviceId},
                                                              {"start_time", startMillis},
                                                              {"content_string", sessionId},
                                                              {"end_time", static_cast<int64_t>(now * 1000)},
                                                              {"state_string", streamerVersion},
                                                              {"source", source}});
    // The flag still being set at the end means the first display did not happen, so the session
    // is reported as a failed start with state 0.
    if (model.isFirstDisplay) {
        Log::info("event_control_start_fail");
        // Cleared by initialize when the room was already connected as the session opened; such a
        // session sends no start event, but the error record is still reset.
        if (isNeedSentConnectDataEvent) {
            const auto& record = ConnectErrorRecord::shared();
            auto window = containerWindowController();
            ControlSessionAnalytics::statistics(
                "event_control_start",
                {{"state", int64_t(0)},
                 {"type_string", std::string(rawValue(record.errorType))},
                 {"type_num", record.errorCode},
                 {"device_id", *deviceId},
                 {"start_time", startMillis},
                 {"state_string", streamerVersion},
                 {"content_string", sessionId},
                 {"duration", now - model.controlPanelViewShowTime},
                 {"content3_string", deviceInfo && deviceInfo->versionName ? *deviceInfo->versionName : std::string()},
                 {"source", source},
                 {"content4_string", std::to_string(activeCustomBitrate(customVideoConfig).value_or(0))},
                 {"content5_string", std::to_string(window ? window->localScreenCount() : 0)}});
        }
        // Has to follow the event above, which reads the error type and code from this record.
        // Resetting keeps them out of the next session's report.
        ConnectErrorRecord::shared().reset();
        // Only the request matters: the service collects the room's logs on its side.
        makeAPIRequest<BaseResponse>(API::roomUploadLog("")).observe([](const Promise<BaseResponse>::Result&) {});
    }
    model.checkIsNeedStopCaptureDesktop();
}

void ConnectManager::reportConnectDuration() {
    // Each time is cut to whole seconds before subtracting, so the result counts second
    // boundaries: from 10.9 to 12.1 gives 12 - 10 = 2, not 1.
    const auto duration = static_cast<int64_t>(std::trunc(Clock::current().wallTime())) -
                          static_cast<int64_t>(std::trunc(controlStreamerModel().connectStartTime));
    std::vector<StatisticsParam> params{{"duration", duration}};
    if (deviceId)
        params.push_back({"device_id", *deviceId});
    // Either id may be missing; the event then goes out without that parameter.
    if (sharedId)
        params.push_back({"share_id", *sharedId});
    ControlSessionAnalytics::dataEvent("connect_duration", params);
    auto& storage = KeyValueStorageManager::shared();
    // The settings are looked up by the same key they are stored under, so a session without a
    // device id reads those of its share id.
    const std::string key = deviceKey();
    ControlSessionAnalytics::dataEvent("play_controlled_sound",
                                       {{"enable", perDeviceFlag(storage.remoteVoiceIsEnable.get(), key)}});
    ControlSessionAnalytics::dataEvent("send_shortcut",
                                       {{"enable", perDeviceFlag(storage.triggerLocalShortcut.get(), key)}});
    // Reads the stored configuration, not the one in memory. A device without an entry is reported
    // as mode 0.
    const auto stored = CustomVideoConfigStore::entry(key);
    ControlSessionAnalytics::dataEvent("video_mode", {{"mode", stored ? stored->renderMode : int64_t(0)}});
    ControlSessionAnalytics::track(RemoteControlEvent(RemoteControlEvent::client_connect_end{duration}));
}
