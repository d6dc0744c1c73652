#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Tools/ProtobufFileApi/PbApiError.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/ControlEventManaging.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Preferences.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPrivacyScreenTimeout = 30;
constexpr int32_t kPrivacyScreenLevel = 3;
constexpr int32_t kAutoLockOn = 2;
constexpr int32_t kAutoLockOff = 1;
constexpr const char* kUserControlTime = "userControlTime";

std::shared_ptr<ControlDeviceWindowing> pageOf(const std::shared_ptr<ConnectManager>& owner) {
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (!window || window->contentPage() == ControlDeviceWindowing::ContentPage::none)
        return nullptr;
    return window;
}

void toastLater(const std::shared_ptr<ControlDeviceWindowing>& page, std::string text) {
    std::weak_ptr<ControlDeviceWindowing> weak = page;
    DispatchQueue::main().async([weak, text = std::move(text)] {
        if (auto target = weak.lock())
            target->showToast(text, ControlDeviceWindowing::ToastLevel::noIcon, ControlStreamerModel::kToastDuration,
                              ControlStreamerModel::kToastOffset);
    });
}

} // namespace

void ControlStreamerModel::launchApp(const LaunchAppInfo& info) {
    auto page = pageOf(manager.lock());
    if (!page)
        return;
    // The message leaves before the toast shows.
    toastLater(page, LocalizedTable::text("choose.device.beOpening") + info.info.name());
    sendLaunchApp(info);
}

void ControlStreamerModel::launchPendingApp() {
    if (launchAppInfo)
        launchApp(*launchAppInfo);
}

void ControlStreamerModel::sendLaunchApp(const LaunchAppInfo& info) {
    VexoPb_Message which;
    *which.mutable_launch_app() = info.info;
    sendTextMessage(which);
}

void ControlStreamerModel::sendSimpleAction(vexo_pb::SimpleAction::ActionType action) {
    VexoPb_Message which;
    which.mutable_simple_action()->set_action(action);
    sendTextMessage(which);
}

void ControlStreamerModel::sendMuteSystem() {
    sendSimpleAction(vexo_pb::SimpleAction::ACTION_TYPE_MUTE_SYSTEM);
}
void ControlStreamerModel::sendMuteRestore() {
    sendSimpleAction(vexo_pb::SimpleAction::ACTION_TYPE_MUTE_RESTORE);
}
void ControlStreamerModel::sendMutePermanent() {
    sendSimpleAction(vexo_pb::SimpleAction::ACTION_TYPE_MUTE_PERMANENT);
}
void ControlStreamerModel::sendMuteTemporary() {
    sendSimpleAction(vexo_pb::SimpleAction::ACTION_TYPE_MUTE_TEMPORARY);
}

void ControlStreamerModel::sendSetAutoLock(bool on) {
    VexoPb_Message which;
    auto* action = which.mutable_simple_action();
    action->set_action(vexo_pb::SimpleAction::ACTION_TYPE_SET_AUTO_LOCK);
    action->set_value(on ? kAutoLockOn : kAutoLockOff);
    sendTextMessage(which);
}

void ControlStreamerModel::requestPrivacyScreen(bool on) {
    auto config = std::make_shared<PbRpcRequestConfig>();
    config->timeoutInterval = kPrivacyScreenTimeout;
    config->needCompatibilityVersion = kPrivacyScreenLevel;
    std::weak_ptr<ControlStreamerModel> weak = weak_from_this();
    pbRpcManager()
        .request(PbApi::privateScreenSetting(on), config)
        .observe([weak, on](const Promise<VexoPb_RpcResponse>::Result& result) {
            auto self = weak.lock();
            if (!self)
                return;
            auto owner = self->manager.lock();
            auto page = pageOf(owner);
            if (result.index() == 0) {
                const auto& response = std::get<0>(result);
                if (!response.has_private_screen_setting())
                    return;
                if (response.private_screen_setting().error_code() != 0) {
                    if (page)
                        toastLater(page, LocalizedTable::text("Control.PrivateScreen.winNotsupport"));
                    return;
                }
                const std::string key =
                    owner ? owner->deviceKey() : self->deviceId.value_or(self->sharedId.value_or(""));
                KeyValueStorageManager::shared().privateScreen.modify([&](auto& values) { values[key] = on; });
                return;
            }
            const PbApiError* failure = PbApiError::from(std::get<1>(result));
            if (failure && failure->kind() != PbApiError::Case::requestTimeout && page)
                toastLater(page, LocalizedTable::text("Control.Update.toast"));
        });
}

void ControlStreamerModel::recordUserControlTime() {
    if (!deviceId)
        return;
    auto preferences = Preferences::standard();
    if (!preferences)
        return;
    PreferenceValue::Dictionary times;
    if (auto stored = preferences->value(kUserControlTime); stored && stored->dictionary()) {
        const auto& dictionary = *stored->dictionary();
        // Only a dictionary of texts is kept; anything else starts over.
        if (std::all_of(dictionary.begin(), dictionary.end(), [](const auto& entry) { return entry.second.text(); }))
            times = dictionary;
    }
    const auto milliseconds = static_cast<int64_t>(std::floor(Clock::current().wallTime() * 1000));
    times[*deviceId] = PreferenceValue(std::to_string(milliseconds));
    preferences->set(kUserControlTime, PreferenceValue(std::move(times)));
}

void ControlStreamerModel::showVirtualDisplayErrorToast(const VexoPb_ReportError& report) {
    auto page = pageOf(manager.lock());
    if (!page)
        return;
    page->showToast(report.error_msg().empty() ? LocalizedTable::text("Control.VirtualDisplay.notSupport")
                                               : report.error_msg(),
                    ControlDeviceWindowing::ToastLevel::noIcon, kToastDuration, kToastOffset);
}
