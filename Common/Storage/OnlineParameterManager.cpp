/*
 * Sends every configuration request through one private fetch, whether it comes from launch or
 * from the timer, and feeds successful replies to apply. The request function has to be installed
 * first; until then a fetch ends in the same logged failure as a refused request. A failure leaves
 * memory and cache file untouched, so the last known switch stays in force.
 */
#include "Common/Storage/OnlineParameterManager.h"

#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Common/Storage/NSCoderManager.h"
#include "Platform/NotificationCenter.h"

OnlineParameterManager& OnlineParameterManager::shared() {
    // Never deleted, so the `this` held by timer and reply callbacks stays valid.
    static auto* manager = new OnlineParameterManager();
    return *manager;
}

void OnlineParameterManager::setConfiguresFetch(ConfiguresFetch fetch) {
    fetch_ = std::move(fetch);
}

void OnlineParameterManager::fetchingAppLaunchOnlineParameter() {
    Log::debug("开关需求-启动时批量获取配置");
    if (!NSCoderManager::moveDocumentCacheToAppFile())
        NSCoderManager::removeDocumentCache();
    fetch({kMacFiletransfer}, "开关需求-启动时批量获取配置-error - ");
}

void OnlineParameterManager::fetchingConfigPeriodically(const std::vector<std::string>& types) {
    Log::debug("开关需求-定时查询后台配置");
    fetch(types, "开关需求-定时查询后台配置-error - ");
}

void OnlineParameterManager::scheduleConfigTimer() {
    if (configTimer)
        configTimer->invalidate();
    configTimer = Timer::scheduled(fetchInterval, true, [this] { fetchingConfigPeriodically({kMacFiletransfer}); });
}

void OnlineParameterManager::fetch(const std::vector<std::string>& types, const std::string& errorText) {
    // A missing request function becomes a rejected promise, so the observer below is the single
    // place that handles failure.
    auto reply = fetch_ ? fetch_(types)
                        : Promise<ConfiguresResponse>::rejected(
                              Error("OnlineParameter", 1, "no configuration request is installed"));
    reply.observe([this, types, errorText](const Promise<ConfiguresResponse>::Result& result) {
        if (const auto* error = std::get_if<Error>(&result)) {
            Log::error(errorText + error->description());
            return;
        }
        // Replies to requests that did not name the file-transfer type change nothing.
        for (const auto& type : types)
            if (type == kMacFiletransfer)
                apply(std::get<ConfiguresResponse>(result));
    });
}

void OnlineParameterManager::apply(const ConfiguresResponse& reply) {
    OnlineParameter saved = NSCoderManager::unarchiveOnlineParameter(kCacheIdentifier).value_or(OnlineParameter{});
    // A reply without the file-transfer object turns the switch on; only an object with enable
    // false turns it off.
    const bool enabled = reply.fileTransferRes ? reply.fileTransferRes->enable : true;
    saved.fileTransfer = enabled;
    onlineParameter.fileTransfer = enabled;
    // Once a configuration is held, only its file-transfer part is replaced; the other members
    // stay as the first reply set them.
    if (onlineParameter.configures)
        onlineParameter.configures->fileTransferRes = reply.fileTransferRes;
    else
        onlineParameter.configures = reply;
    saved.configures = onlineParameter.configures;
    NSCoderManager::archiveOnlineParameter(saved, kCacheIdentifier);
    // Posted last, so observers find the new switch already in memory.
    NotificationCenter::defaultCenter().post(NotificationName::updateOnlineParameterSuccessNotification);
}
