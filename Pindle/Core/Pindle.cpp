/*
 * Keeps the library's process-wide settings and turns calls into queued events. The settings sit
 * in one State, while a facade instance, built on first need, owns the event queue and the
 * session. Creating an event stamps it with the user id and session id of that moment; push() then
 * filters it and hands it to the EventManager. The project configuration arrives separately
 * through handleProjectConfig(), and the session timeout falls back to a default until it does.
 */
#include "Pindle/Core/Pindle.h"

#include "Pindle/Base/KeychainHelper.h"
#include "Pindle/Base/PindleAppConfig.h"
#include "Pindle/Base/PindleLog.h"
#include "Pindle/Base/Util.h"
#include "Pindle/Core/CommonInfo.h"
#include "Pindle/Core/CrashMonitor.h"
#include "Pindle/Core/EventManager.h"
#include "Pindle/Core/NetworkManager.h"
#include "Pindle/Core/PindleEvent.h"
#include "Pindle/PindleSettings.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"

namespace Pindle {

namespace {

// The mutex guards the configurations, the log level and the channel. The atomics are used without
// it, and the facade pointer is guarded by sharedMutex() instead.
struct State {
    std::mutex mutex;
    std::shared_ptr<PindleAppConfig> appConfig = std::make_shared<PindleAppConfig>();
    std::shared_ptr<const ProjectConfig> projectConfig;
    PindleStatus status;
    int logLevel = 4;
    std::optional<std::string> channel;
    std::atomic<bool> isExceptionHandlerEnabled{true};
    Pindle* shared = nullptr;
};

// The State is created on first use and never deleted, so code that runs during static destruction
// can still reach it.
State& state() {
    static auto* value = new State();
    return *value;
}

// Recursive, so code that runs under the lock inside shared() may call shared() again on the same
// thread. With a plain mutex that call would deadlock.
std::recursive_mutex& sharedMutex() {
    static auto* mutex = new std::recursive_mutex();
    return *mutex;
}

void setProjectConfig(std::shared_ptr<const ProjectConfig> config) {
    std::lock_guard lock(state().mutex);
    state().projectConfig = std::move(config);
}

// The exchange lets one caller through: whoever turns the flag from false to true sends the
// request, and others return while it is pending. handleProjectConfig() clears the flag again.
void startConfigFetch(const std::string& appKey) {
    if (!Pindle::status().isRequestingProjectConfig.exchange(true))
        NetworkManager::getConfig(false, appKey, Pindle::handleProjectConfig);
}

std::vector<std::string> keysOf(const std::optional<AnyValue::Map>& params) {
    std::vector<std::string> keys;
    if (params)
        for (const auto& entry : *params)
            keys.push_back(entry.first);
    return keys;
}

} // namespace

// Callers dereference the result without a check. That holds because the State starts with a
// configuration and setAppConfig() ignores null.
std::shared_ptr<PindleAppConfig> Pindle::appConfig() {
    std::lock_guard lock(state().mutex);
    return state().appConfig;
}

void Pindle::setAppConfig(std::shared_ptr<PindleAppConfig> config) {
    if (!config)
        return;
    std::lock_guard lock(state().mutex);
    state().appConfig = std::move(config);
}

// The caller gets its own reference to a const object, so a snapshot stays valid and unchanged
// even if another thread replaces the configuration meanwhile.
std::shared_ptr<const ProjectConfig> Pindle::projectConfig() {
    std::lock_guard lock(state().mutex);
    return state().projectConfig;
}

PindleStatus& Pindle::status() {
    return state().status;
}

int Pindle::logLevel() {
    std::lock_guard lock(state().mutex);
    return state().logLevel;
}

std::optional<std::string> Pindle::channel() {
    std::lock_guard lock(state().mutex);
    return state().channel;
}

bool Pindle::isExceptionHandlerEnabled() {
    return state().isExceptionHandlerEnabled.load();
}

Pindle::Pindle() : sessionID_(newUUID()) {}

// The lock covers both creation steps, so another thread cannot get the instance before its event
// queue exists.
Pindle& Pindle::shared() {
    std::lock_guard lock(sharedMutex());
    if (!state().shared) {
        state().shared = new Pindle();
        // Made after the instance is in place: building the queue reads the configuration, not the session.
        state().shared->eventManager_ = EventManager::create();
    }
    return *state().shared;
}

// The order matters: the new configuration is stored before the fetch and the launch event,
// because creating an event reads the user id from the current one. A second call keeps a project
// configuration that is already loaded and fetches nothing.
void Pindle::setup(const std::string& appKey, bool autoPageView, int logLevel, bool autoSendLaunchApp) {
    setLogLevel(logLevel);
    auto config = std::make_shared<PindleAppConfig>();
    config->setAppKey(appKey);
    config->setApiHost(PindleSettings::kDefaultAPIHost);
    config->setShouldAutoPushPageViewEvent(autoPageView);
    setAppConfig(config);
    if (!projectConfig())
        startConfigFetch(appKey);
    EventManager::removeOldLogsFileDirIfNeeded();
    if (autoSendLaunchApp)
        push(PindleEvent::launchAppEvent());
}

// Changes the current configuration object in place, unlike setup(), so whoever already holds a
// reference to it sees the new key and host, and its other settings stay.
void Pindle::debugUpdate(const std::string& appKey, const std::optional<std::string>& apiHost) {
    auto config = appConfig();
    config->setAppKey(appKey);
    config->setApiHost(apiHost.value_or(PindleSettings::kDefaultAPIHost));
    setProjectConfig(nullptr);
    startConfigFetch(appKey);
}

// A null event is ignored. The event was stamped when it was created, so time spent here does not
// change its session or user id.
void Pindle::push(const std::shared_ptr<PindleEvent>& event) {
    if (!event)
        return;
    const std::string name = event->name();
    // The name is tested first, so other events never touch the flag. The first launch event reads
    // false and continues; a second reads true and is dropped, whichever method created it.
    if (name == "MORVITH_launch_app" && status().hasPushedAppLaunchEvent.exchange(true))
        return;
    if (!PindleEvent::isBuiltInName(name))
        (void)Util::isValidEventName(name);
    (void)Util::isValidEventParamKeys(keysOf(event->params()));
    pindleLog("[Event][" + name + "] Start pushing... ts: " + std::to_string(event->infoModel().timestamp));
    shared().eventManager().addEvents({event});
}

void Pindle::pushAppLaunchEvent() {
    push(PindleEvent::create("MORVITH_launch_app"));
}

void Pindle::pushPageViewEvent(const std::string& pageName, const std::optional<AnyValue::Map>& params) {
    // The page's own name wins over a "page_name" among the caller's parameters.
    AnyValue::Map all = params.value_or(AnyValue::Map());
    all.insert_or_assign("page_name", pageName);
    push(PindleEvent::create("MORVITH_page_view", std::move(all)));
}

// The four short forms differ in the type number they pass, which must match the values of
// PindleUserProfileEventType: 0 set, 1 set once, 2 append, 3 increase.
void Pindle::pushUserProfileSet(const std::string& key, AnyValue value) {
    pushUserProfile(0, AnyValue::Map{{key, std::move(value)}}, std::nullopt);
}

void Pindle::pushUserProfileSetOnce(const std::string& key, AnyValue value) {
    pushUserProfile(1, AnyValue::Map{{key, std::move(value)}}, std::nullopt);
}

void Pindle::pushUserProfileListAppend(const std::string& key, AnyValue::List newValues) {
    pushUserProfile(2, AnyValue::Map{{key, AnyValue(std::move(newValues))}}, std::nullopt);
}

void Pindle::pushUserProfileIntIncrease(const std::string& key, std::int64_t increase) {
    pushUserProfile(3, AnyValue::Map{{key, increase}}, std::nullopt);
}

void Pindle::pushUserProfile(int type, AnyValue::Map properties, std::optional<AnyValue::Map> otherCustomParams) {
    // Type 3 gives the increase event, while 7 or -1 gives no value and falls back to set.
    const auto kind = userProfileEventType(type).value_or(PindleUserProfileEventType::set);
    AnyValue::Map params = otherCustomParams.value_or(AnyValue::Map());
    // Inserted last, so the real properties replace a "__properties" entry among the caller's own
    // parameters.
    params.insert_or_assign("__properties", AnyValue(std::move(properties)));
    push(PindleEvent::create(std::string(eventName(kind)), std::move(params)));
}

// The event must be created before setUid(), because its constructor copies the id in force. Going
// from "a" to "b" sends an event stamped "a"; setting "b" again sends none. Clearing an existing
// id counts as a change.
void Pindle::setCurrentUserID(const std::optional<std::string>& userID) {
    if (appConfig()->uid() != userID)
        push(PindleEvent::changeUserEvent());
    appConfig()->setUid(userID);
}

void Pindle::setLogLevel(int level) {
    std::lock_guard lock(state().mutex);
    state().logLevel = level;
}

void Pindle::turnOffExceptionHandler() {
    state().isExceptionHandlerEnabled.store(false);
}

// An absent id leaves the stored one as it is; it does not erase it.
void Pindle::setDeviceID(const std::optional<std::string>& deviceID) {
    if (deviceID)
        (void)KeychainHelper::save(*deviceID, KeychainHelper::deviceIDKey);
}

std::string Pindle::getCurrentDeviceID() {
    return CommonInfo::make().deviceID;
}

std::optional<std::string> Pindle::getIDFA() {
    (void)CommonInfo::make();
    return std::nullopt;
}

std::optional<std::string> Pindle::getIDFV() {
    return std::nullopt;
}

void Pindle::setChannel(const std::optional<std::string>& channel) {
    std::lock_guard lock(state().mutex);
    state().channel = channel;
}

std::string Pindle::getChannel() {
    return CommonInfo::make().channel;
}

// More than a plain read: it builds the facade if needed and may replace an expired session id.
// Every event constructor comes through here.
std::string Pindle::sessionID() {
    return shared().currentSessionID();
}

std::optional<std::string> Pindle::currentUserID() {
    return appConfig()->uid();
}

// Clearing the dates matters: an old background date left behind could make the next read replace
// the id just made.
void Pindle::resetSessionID() {
    Pindle& facade = shared();
    std::lock_guard lock(facade.mutex_);
    facade.sessionID_ = newUUID();
    facade.foregroundDate_.reset();
    facade.backgroundDate_.reset();
}

// The flag is cleared on failure too, otherwise no later fetch could start. A failed fetch leaves
// the configuration already held in place.
void Pindle::handleProjectConfig(std::optional<ProjectConfig> config) {
    status().isRequestingProjectConfig.store(false);
    if (config)
        setProjectConfig(std::make_shared<const ProjectConfig>(std::move(*config)));
}

void Pindle::persistCurrentEvents() {
    shared().eventManager().persistCurrentEvents();
}

std::optional<double> Pindle::foregroundDate() const {
    std::lock_guard lock(mutex_);
    return foregroundDate_;
}

void Pindle::setForegroundDate(std::optional<double> date) {
    std::lock_guard lock(mutex_);
    foregroundDate_ = date;
}

std::optional<double> Pindle::backgroundDate() const {
    std::lock_guard lock(mutex_);
    return backgroundDate_;
}

void Pindle::setBackgroundDate(std::optional<double> date) {
    std::lock_guard lock(mutex_);
    backgroundDate_ = date;
}

// Without a background date the session never expires. With the default of 30 seconds and a
// background date of 1000, the session still holds at 1030 and expires just after, since the
// comparison is strict. This takes mutex_ through backgroundDate(), so the caller must not hold
// it.
bool Pindle::shouldRegenerateSessionID() const {
    auto project = projectConfig();
    const double threshold = project ? static_cast<double>(project->session_continue_interval) : 30.0;
    auto background = backgroundDate();
    if (!background)
        return false;
    return Clock::current().wallTime() - *background > threshold;
}

// Expiry is checked before mutex_ is taken, because that check locks the same non-recursive mutex.
// The id is then copied under the lock and logged after its release, in masked form only.
std::string Pindle::currentSessionID() {
    std::string id;
    if (shouldRegenerateSessionID()) {
        pindleLog("[session_id] Re-generated\xEF\xBC\x81");
        std::lock_guard lock(mutex_);
        sessionID_ = newUUID();
        foregroundDate_.reset();
        backgroundDate_.reset();
    }
    {
        std::lock_guard lock(mutex_);
        id = sessionID_;
    }
    pindleLog("[session_id] " + maskedIdentifier(id));
    return id;
}

// The facade goes first, under sharedMutex(), and the next shared() call builds a new one with a
// new session id. The settings are reset last, so the calls in between run without the State's
// mutex held.
void Pindle::resetForTesting() {
    {
        std::lock_guard lock(sharedMutex());
        // The queue may still hold work of the old instance; let it finish before the instance goes.
        NetworkManager::requestQueue().sync([] {});
        delete state().shared;
        state().shared = nullptr;
    }
    CrashMonitor::shared().removeDelegatesForTesting();
    setModuleLogger(nullptr);
    std::lock_guard lock(state().mutex);
    state().appConfig = std::make_shared<PindleAppConfig>();
    state().projectConfig.reset();
    state().status.hasPushedAppLaunchEvent.store(false);
    state().status.isRequestingProjectConfig.store(false);
    state().logLevel = 4;
    state().channel.reset();
}

} // namespace Pindle
