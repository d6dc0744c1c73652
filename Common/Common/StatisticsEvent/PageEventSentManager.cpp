#include "Common/Common/StatisticsEvent/PageEventSentManager.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Tools/JsonNode.h"
#include "Platform/Clock.h"
#include "Platform/KeyValueStore.h"

#include <climits>
#include <ctime>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace {

constexpr const char* kConfigKeys[] = {"pageEventSentConfig", "reportEventSentConfig"};

std::mutex gSharedMutex;
PageEventSentManager* gShared = nullptr;

// Whether two moments (seconds since 1970) fall on the same day of the user's calendar and time zone.
bool sameDay(double a, double b) {
    const std::time_t first = static_cast<std::time_t>(a);
    const std::time_t second = static_cast<std::time_t>(b);
    std::tm dayA{};
    std::tm dayB{};
    if (!localtime_r(&first, &dayA) || !localtime_r(&second, &dayB))
        return false;
    return dayA.tm_year == dayB.tm_year && dayA.tm_yday == dayB.tm_yday;
}

std::optional<std::map<std::string, std::int64_t>> limitsFromJSON(std::string_view text) {
    auto document = json::Document::parse(text);
    if (!document.ok() || !document->root().isObject())
        return std::nullopt;
    const json::Node root = document->root();
    std::map<std::string, std::int64_t> limits;
    for (size_t i = 0; i < root.size(); ++i) {
        auto value = root.memberValue(i).int64Value();
        if (!value)
            return std::nullopt;
        limits[std::string(root.memberName(i))] = *value;
    }
    return limits;
}

std::string describe(const std::map<std::string, std::int64_t>& info) {
    std::string text = "[";
    for (const auto& [name, limit] : info) {
        if (text.size() > 1)
            text += ", ";
        text += "\"" + name + "\": " + std::to_string(limit);
    }
    return text + (info.empty() ? ":]" : "]");
}

} // namespace

PageEventSentManager& PageEventSentManager::shared() {
    std::lock_guard lock(gSharedMutex);
    if (!gShared)
        gShared = new PageEventSentManager();
    return *gShared;
}

void PageEventSentManager::resetSharedForTesting() {
    std::lock_guard lock(gSharedMutex);
    delete gShared;
    gShared = nullptr;
}

std::shared_ptr<KeyValueStore> PageEventSentManager::store(Store which) {
    const int index = which == Store::page ? 0 : 1;
    std::lock_guard lock(mutex_);
    if (!opened_[index]) {
        opened_[index] = true;
        stores_[index] = KeyValueStore::open(which == Store::page ? kPageStoreID : kReportStoreID);
    }
    return stores_[index];
}

std::map<std::string, std::int64_t> PageEventSentManager::currentPageConfig() const {
    std::lock_guard lock(mutex_);
    return currentPageConfig_;
}

std::map<std::string, std::int64_t> PageEventSentManager::currentReportConfig() const {
    std::lock_guard lock(mutex_);
    return currentReportConfig_;
}

void PageEventSentManager::refreshConfig() {
    loadStoredConfig();
    using Limits = std::map<std::string, std::map<std::string, std::int64_t>>;
    (void)makeAPIRequest<DataResponse<Limits>>(
        API::configures({ConfigType::appViewscreenLimit, ConfigType::eventReportLimit}))
        .done([](const DataResponse<Limits>& reply) {
            auto limits = [&](ConfigType type) {
                auto found = reply.data.find(std::string(rawValue(type)));
                return found == reply.data.end() ? std::map<std::string, std::int64_t>() : found->second;
            };
            auto& manager = PageEventSentManager::shared();
            manager.saveConfig(limits(ConfigType::appViewscreenLimit));
            manager.saveReportConfig(limits(ConfigType::eventReportLimit));
        });
}

void PageEventSentManager::loadStoredConfig() {
    for (Store which : {Store::page, Store::report}) {
        auto kv = store(which);
        if (!kv)
            continue;
        auto text = kv->string(kConfigKeys[which == Store::page ? 0 : 1]);
        auto limits = text ? limitsFromJSON(*text) : std::nullopt;
        if (!limits)
            continue;
        std::lock_guard lock(mutex_);
        (which == Store::page ? currentPageConfig_ : currentReportConfig_) = std::move(*limits);
    }
}

void PageEventSentManager::saveConfig(const std::map<std::string, std::int64_t>& info) {
    Log::debug("requestOnlineParameterConfigures " + describe(info));
    save(info, Store::page);
}

void PageEventSentManager::saveReportConfig(const std::map<std::string, std::int64_t>& info) {
    Log::debug("requestOnlineParameter Report Configures " + describe(info));
    save(info, Store::report);
}

void PageEventSentManager::save(const std::map<std::string, std::int64_t>& info, Store which) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [name, limit] : info) {
        writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        writer.Int64(limit);
    }
    writer.EndObject();
    if (!writer.IsComplete())
        return;
    if (auto kv = store(which))
        (void)kv->setString(kConfigKeys[which == Store::page ? 0 : 1],
                            std::string_view(buffer.GetString(), buffer.GetSize()));
    std::lock_guard lock(mutex_);
    (which == Store::page ? currentPageConfig_ : currentReportConfig_) = info;
}

bool PageEventSentManager::canSendPage(std::string_view title) {
    auto limits = currentPageConfig();
    auto found = limits.find(std::string(title));
    if (found == limits.end())
        return false;
    return canSend(title, found->second, Store::page);
}

bool PageEventSentManager::canSendEvent(std::string_view eventId) {
    auto limits = currentReportConfig();
    auto found = limits.find(std::string(eventId));
    if (found == limits.end())
        return true;
    return canSend(eventId, found->second, Store::report);
}

bool PageEventSentManager::canSend(std::string_view name, std::int64_t limit, Store which) {
    if (limit == -1)
        return true;
    auto kv = store(which);
    if (!kv)
        return true;
    const std::string key(name);
    const double last = kv->doubleValue("Time_" + key).value_or(0);
    if (!sameDay(last, Clock::current().wallTime()))
        return true;
    const std::int64_t count = kv->int32Value("Number_" + key).value_or(0);
    return count < limit;
}

void PageEventSentManager::increaseCount(std::string_view key, Store which) {
    const double now = Clock::current().wallTime();
    auto kv = store(which);
    if (!kv)
        return;
    const std::string name(key);
    const std::int32_t stored = kv->int32Value("Number_" + name).value_or(0);
    const auto last = kv->doubleValue("Time_" + name);
    const std::int32_t count = last && sameDay(*last, now) ? stored + (stored < INT32_MAX ? 1 : 0) : 1;
    (void)kv->setDouble("Time_" + name, now);
    (void)kv->setInt32("Number_" + name, count);
}
