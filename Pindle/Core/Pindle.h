#pragma once

#include "Pindle/Base/AnyValue.h"
#include "Pindle/Base/ProjectConfig.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Pindle {

class EventManager;
class PindleAppConfig;
class PindleEvent;

// Two flags of the run, read and written on the main thread and by the configuration callback.
struct PindleStatus {
    std::atomic<bool> hasPushedAppLaunchEvent{false};
    std::atomic<bool> isRequestingProjectConfig{false};
};

// The analytics library's entry: set-up, pushing events, the user id, the device id, the channel and the session
// id, over the library's process-wide state. Every operation is class-level; behind them one facade instance owns
// the event queue and the session, made by the first push or the first reading of the session id.
class Pindle final {
public:
    // The process-wide state, each piece made on first use.
    [[nodiscard]] static std::shared_ptr<PindleAppConfig> appConfig();
    static void setAppConfig(std::shared_ptr<PindleAppConfig> config);
    [[nodiscard]] static std::shared_ptr<const ProjectConfig> projectConfig();
    [[nodiscard]] static PindleStatus& status();
    [[nodiscard]] static int logLevel();
    [[nodiscard]] static std::optional<std::string> channel();
    [[nodiscard]] static bool isExceptionHandlerEnabled();

    [[nodiscard]] static Pindle& shared();

    // Stores the level, replaces the configuration (only the custom logger stays in force), starts fetching the
    // project configuration when there is none, removes the old cache folder when empty, and pushes the launch
    // event when asked to.
    static void setup(const std::string& appKey, bool autoPageView, int logLevel, bool autoSendLaunchApp);
    // Points the current configuration at another key and API host (the default one when none is given), drops
    // the project configuration and fetches it again.
    static void debugUpdate(const std::string& appKey, const std::optional<std::string>& apiHost);

    // Checks the name and keys (warnings only) and queues the event. Only the first launch event of a run is kept.
    static void push(const std::shared_ptr<PindleEvent>& event);
    static void pushAppLaunchEvent();
    static void pushPageViewEvent(const std::string& pageName, const std::optional<AnyValue::Map>& params);
    static void pushUserProfileSet(const std::string& key, AnyValue value);
    static void pushUserProfileSetOnce(const std::string& key, AnyValue value);
    static void pushUserProfileListAppend(const std::string& key, AnyValue::List newValues);
    static void pushUserProfileIntIncrease(const std::string& key, std::int64_t increase);
    // A type outside 0-3 counts as a plain set.
    static void pushUserProfile(int type, AnyValue::Map properties, std::optional<AnyValue::Map> otherCustomParams);

    // A change is announced by "MORVITH_change_user", stamped with the previous id, before the new id is stored.
    static void setCurrentUserID(const std::optional<std::string>& userID);
    static void setLogLevel(int level);
    // Effective only before the facade instance exists.
    static void turnOffExceptionHandler();
    static void setDeviceID(const std::optional<std::string>& deviceID);
    [[nodiscard]] static std::string getCurrentDeviceID();
    [[nodiscard]] static std::optional<std::string> getIDFA();
    [[nodiscard]] static std::optional<std::string> getIDFV();
    static void setChannel(const std::optional<std::string>& channel);
    [[nodiscard]] static std::string getChannel();

    // The session id every new event carries; a long absence in the background starts a new one.
    [[nodiscard]] static std::string sessionID();
    [[nodiscard]] static std::optional<std::string> currentUserID();
    static void resetSessionID();
    // Where every configuration fetch reports, on the main queue.
    static void handleProjectConfig(std::optional<ProjectConfig> config);

    // An orderly quit: writes the events that are not delivered to a cache file now.
    static void persistCurrentEvents();

    // Puts every piece of process-wide state back to its initial value and drops the facade instance.
    static void resetForTesting();

    [[nodiscard]] EventManager& eventManager() { return *eventManager_; }
    // Seconds since 1970; nothing in the program sets them.
    [[nodiscard]] std::optional<double> foregroundDate() const;
    void setForegroundDate(std::optional<double> date);
    [[nodiscard]] std::optional<double> backgroundDate() const;
    void setBackgroundDate(std::optional<double> date);
    [[nodiscard]] bool shouldRegenerateSessionID() const;

private:
    Pindle();
    std::string currentSessionID();

    std::shared_ptr<EventManager> eventManager_;
    mutable std::mutex mutex_;
    std::optional<double> foregroundDate_;
    std::optional<double> backgroundDate_;
    std::string sessionID_;
};

} // namespace Pindle
