#include "AppDelegate/AppDelegate.h"
#include "BuildSettings.h"
#include "Common/Log/Log.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/FilePathUtils.h"
#include "Common/Tools/JsonValue.h"
#include "Common/Tools/JsonWriter.h"
#include "Platform/Clock.h"

#include <ctime>

namespace {

constexpr const char* kUpdaterTrackerEvent = "com.tolm.updater.trackerEvent";
constexpr const char* kKeyValueStoreFolder = "KeyValueStore";

bool sameLocalDay(double a, double b) {
    const std::time_t first = static_cast<std::time_t>(a);
    const std::time_t second = static_cast<std::time_t>(b);
    std::tm x{}, y{};
    localtime_r(&first, &x);
    localtime_r(&second, &y);
    return x.tm_year == y.tm_year && x.tm_yday == y.tm_yday;
}

std::string printedJSON(const JsonValue& value) {
    json::Writer writer;
    json::Codec<JsonValue>::encode(writer, value);
    return writer.failure() ? std::string() : writer.take();
}

// A parameter value as the analytics entries take it; a nested value travels as its JSON text.
ShellEventValue eventValue(const JsonValue& value) {
    if (const auto* text = value.string())
        return *text;
    if (const auto* integer = value.integer())
        return *integer;
    if (const auto* real = value.real())
        return *real;
    if (const auto* flag = value.boolean())
        return *flag;
    return printedJSON(value);
}

} // namespace

void AppDelegate::heartBeatTick() const {
    const auto& analytics = services_.analytics;
    if (analytics.dataEvent)
        analytics.dataEvent("client_heart_beat", {}, std::nullopt);
    if (analytics.flushEventLibrary)
        analytics.flushEventLibrary();
}

void AppDelegate::setupThirdParty() {
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    onLineTimer = Timer::scheduled(600, true, [owner] {
        if (auto delegate = owner.lock())
            delegate->checkActiveHeartbeat();
    });
    setupEventReporter();
    setupCrashReporter();
    if (services_.analytics.setupAnalyticsLibrary)
        services_.analytics.setupAnalyticsLibrary();
    setupFeedback();
    if (services_.initializeKeyValueStoreRoot)
        services_.initializeKeyValueStoreRoot(FilePathUtils::applicationSupportPath(kKeyValueStoreFolder, true));
    // This platform delivers no URL events: there is no handler to register.
    setupUpdaterNotificationListener();
}

void AppDelegate::setupEventReporter() {
    const auto& analytics = services_.analytics;
    if (analytics.setupEventLibrary) {
        EventLibrarySetup setup;
        setup.requestHeaders = services_.requestHeaders;
        setup.vantorURL = services_.serviceBaseURL ? services_.serviceBaseURL() : std::string();
        setup.path = "/api/v1/event/report/batch";
        setup.signRequests = true;
        analytics.setupEventLibrary(setup);
    }
    // The tick holds what it calls, not the delegate.
    timer = Timer::scheduled(900, true, [dataEvent = analytics.dataEvent, flush = analytics.flushEventLibrary] {
        if (dataEvent)
            dataEvent("client_heart_beat", {}, std::nullopt);
        if (flush)
            flush();
    });
}

void AppDelegate::setupCrashReporter() {
    if (!services_.crashReporter)
        return;
    CrashReporterOptions options;
    options.dsn = BuildSettings::kCrashReporterDSN;

    CrashScope scope;
    std::error_code error;
    const std::filesystem::path streamerLog = streamerLogPath + "/streamer_log.1.txt";
    if (std::filesystem::is_regular_file(streamerLog, error))
        scope.attachments.push_back(streamerLog);
    const std::filesystem::path connectionLog = controlledLogPath + "/connection_log.1.txt";
    if (std::filesystem::is_regular_file(connectionLog, error))
        scope.attachments.push_back(connectionLog);
    for (const auto& file : Log::getLatestFiles(3))
        scope.attachments.push_back(file);
    if (services_.engine.version) {
        const std::string version = services_.engine.version();
        if (!version.empty())
            scope.tags["streamer"] = version;
    }
    if (services_.userManager)
        scope.userID = services_.userManager->userID.get();
    services_.crashReporter->start(options, scope);
}

void AppDelegate::setupFeedback() {
    if (services_.setupFeedback)
        services_.setupFeedback();
}

void AppDelegate::checkActiveHeartbeat() {
    const double now = Clock::current().wallTime();
    if (onLineTimestamp && sameLocalDay(*onLineTimestamp, now))
        return;
    report("event_active_heartbeat_detection");
    onLineTimestamp = now;
}

void AppDelegate::setupUpdaterNotificationListener() {
    if (!services_.distributedNotifications)
        return;
    std::weak_ptr<AppDelegate> owner = weak_from_this();
    updaterObservation_ = services_.distributedNotifications->addObserver(
        kUpdaterTrackerEvent, &DispatchQueue::main(), [owner](const DistributedNotification& notification) {
            if (auto delegate = owner.lock())
                delegate->handleUpdaterTrackerEvent(notification);
        });
    Log::debug("[埋点日志] 已设置Updater程序埋点事件监听器");
}

bool AppDelegate::isValidTrackerEventName(std::string_view name) {
    if (name.empty() || name.size() > 100 || !(name.front() >= 'a' && name.front() <= 'z'))
        return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

void AppDelegate::handleUpdaterTrackerEvent(const DistributedNotification& notification) {
    // Any program of the user can reach the listener: only the updater may speak for it.
    const auto updater = updaterPath();
    std::error_code error;
    if (!updater || !notification.senderExecutable ||
        !std::filesystem::equivalent(*notification.senderExecutable, *updater, error)) {
        Log::warning("Updater tracker notification ignored: not sent by the updater");
        return;
    }

    const auto parsed = parseUpdaterTrackerEvent(notification.userInfoJSON);
    using Outcome = UpdaterTrackerEvent::Outcome;
    switch (parsed.outcome) {
    case Outcome::noUserInfo:
        Log::warning("[埋点日志] 收到Updater埋点通知，但缺少userInfo");
        return;
    case Outcome::noEventName:
        return;
    case Outcome::invalidEventName:
        Log::warning("Updater tracker notification ignored: invalid event name");
        return;
    case Outcome::event:
        break;
    }
    Log::debug("[埋点日志] 收到Updater埋点事件: " + parsed.eventName + ", 参数: " + parsed.printedParams);
    if (services_.analytics.push)
        services_.analytics.push(parsed.eventName, parsed.params);
}

AppDelegate::UpdaterTrackerEvent AppDelegate::parseUpdaterTrackerEvent(const std::optional<std::string>& userInfoJSON) {
    using Outcome = UpdaterTrackerEvent::Outcome;
    UpdaterTrackerEvent parsed;
    const auto userInfo =
        userInfoJSON ? JsonValue::parse(*userInfoJSON) : Result<JsonValue>(Error("UpdaterTracker", 1, "no user info"));
    if (!userInfo || !userInfo->object())
        return parsed;
    const JsonValue* name = userInfo->member("eventName");
    if (!name || !name->string()) {
        parsed.outcome = Outcome::noEventName;
        return parsed;
    }
    parsed.eventName = *name->string();
    if (!isValidTrackerEventName(parsed.eventName)) {
        parsed.outcome = Outcome::invalidEventName;
        return parsed;
    }
    if (const JsonValue* parameters = userInfo->member("parameters"); parameters && parameters->object()) {
        for (const auto& [key, value] : *parameters->object())
            parsed.params[key] = eventValue(value);
        parsed.printedParams = printedJSON(*parameters);
    }
    parsed.outcome = Outcome::event;
    return parsed;
}
