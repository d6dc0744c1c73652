/*
 * Turns system and program notifications into callbacks for the home window. The factory builds
 * the hub and then registers its observers, which are all delivered on the main queue. Each
 * observer reaches the hub through a weak pointer, filters or logs what it got, and passes a
 * callback type to `raise`. Sleep and wake share one flag, so that a wake refreshes the home only
 * after a recorded sleep.
 */
#include "Module/SpiltHome/ViewModel/SpiltHomeViewModel.h"

#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PowerEvents.h"

// Two steps are needed because `weak_from_this` yields an empty pointer until a `shared_ptr` owns
// the object. Registering from the constructor would leave observers that find the hub gone at
// every notification.
std::shared_ptr<SpiltHomeViewModel> SpiltHomeViewModel::make() {
    std::shared_ptr<SpiltHomeViewModel> hub(new SpiltHomeViewModel());
    hub->addNotification();
    return hub;
}

// An event raised while no callback is set is dropped, not queued, so the callback has to be
// assigned before the events that matter to its owner.
void SpiltHomeViewModel::raise(SpiltHomeViewModelCallbackType type) const {
    if (callbakck)
        callbakck(type);
}

void SpiltHomeViewModel::addNotification() {
    auto& center = NotificationCenter::defaultCenter();
    auto& workspace = NotificationCenter::workspaceCenter();
    auto* main = &DispatchQueue::main();
    // Weak, because the hub holds the tokens of these observers: a strong pointer captured here
    // would let its own registrations keep it alive.
    const std::weak_ptr<SpiltHomeViewModel> weak = weak_from_this();
    // Each observer does nothing once the hub is gone.
    auto on = [weak](std::function<void(SpiltHomeViewModel&, const Notification&)> action) {
        return [weak, action = std::move(action)](const Notification& notification) {
            if (auto hub = weak.lock())
                action(*hub, notification);
        };
    };

    tokens_.push_back(center.observe(NetworkMonitor::connectivityStatusChanged, nullptr, main,
                                     on([](SpiltHomeViewModel& hub, const Notification& n) {
                                         const bool* now = n.info<bool>("new");
                                         const bool* before = n.info<bool>("old");
                                         // Only the step from offline to online passes: old false
                                         // and new true reloads, while true to false, true to true
                                         // or a missing value ends here.
                                         if (!now || !before || *now == *before || !*now)
                                             return;
                                         Log::info("首页-通知-网络变化，需要刷新首页");
                                         hub.raise(SpiltHomeViewModelCallbackType::reloadData);
                                     })));
    tokens_.push_back(workspace.observe(PowerEvents::willSleepNotification, nullptr, main,
                                        on([](SpiltHomeViewModel& hub, const Notification&) {
                                            hub.deviceIsSleep = true;
                                            Log::info("首页-通知-电脑准备休眠");
                                        })));
    tokens_.push_back(workspace.observe(PowerEvents::didWakeNotification, nullptr, main,
                                        on([](SpiltHomeViewModel& hub, const Notification&) {
                                            Log::info("首页-通知-电脑被唤醒");
                                            if (!hub.deviceIsSleep)
                                                return;
                                            // Cleared before the callback is raised, so whoever
                                            // reads the flag during the reload already sees the
                                            // machine awake. A second wake without a new sleep
                                            // stops at the check above.
                                            hub.deviceIsSleep = false;
                                            hub.raise(SpiltHomeViewModelCallbackType::reloadData);
                                            Log::info("首页-通知-电脑被唤醒，需要刷新首页");
                                        })));
    const struct {
        const char* name;
        const char* line;
        SpiltHomeViewModelCallbackType type;
    } simple[] = {
        {NotificationName::updateOnlineParameterSuccessNotification, "首页-通知-配置数据拉取成功",
         SpiltHomeViewModelCallbackType::onlineParameterSuccess},
        {NotificationName::messageCenterUnreadMessageChange, "首页-通知-消息数变更",
         SpiltHomeViewModelCallbackType::unreadMessageChange},
        {NotificationName::refreshHomeData, "首页-通知-刷新首页", SpiltHomeViewModelCallbackType::reloadData},
        {NotificationName::homeUpdateCurrentDeviceNotification, "首页-通知-刷新设备信息",
         SpiltHomeViewModelCallbackType::updateDeviceInfo},
    };
    // The table is local to this call, so each observer copies its log line pointer and type
    // instead of referring to the entry; the pointed-to literals live as long as the program.
    for (const auto& entry : simple) {
        tokens_.push_back(
            center.observe(entry.name, nullptr, main,
                           on([line = entry.line, type = entry.type](SpiltHomeViewModel& hub, const Notification&) {
                               Log::info(line);
                               hub.raise(type);
                           })));
    }
}
