#pragma once

#include "Pindle/Core/CrashMonitor.h"
#include "Pindle/Core/PindleEvent.h"
#include "Platform/FaultSnapshot.h"

#include <filesystem>
#include <memory>
#include <vector>

class Timer;

namespace Pindle {

// The accepted events that are not delivered yet. A repeating timer on the main queue uploads every waiting event
// as one batch, while events are pending; failed ones go again with the next batch. What is pending when the
// process dies is written to a private cache file, and the files found at the next start are sent again. The list
// and the statuses change only on the network client's request queue.
class EventManager final : public CrashMonitorDelegate, public std::enable_shared_from_this<EventManager> {
public:
    // Registers with the crash monitor, makes the cache folder, starts the timer on the main queue and queues the
    // re-sending of cached files.
    [[nodiscard]] static std::shared_ptr<EventManager> create();
    ~EventManager() override;

    // Returns at once; the events join the list on the request queue.
    void addEvents(std::vector<std::shared_ptr<PindleEvent>> events);
    // The timer's action, on the main thread.
    void postEvents();
    // Request queue.
    void pushCachedEvents();

    // Writes the events that are not delivered to a new cache file now (an orderly quit); any thread.
    void persistCurrentEvents();
    void persistFromFault() noexcept override;

    // How many events the list holds (read on the request queue).
    [[nodiscard]] size_t pendingCount();

    // <Application Support>/<bundle id>/PindleLogs/
    [[nodiscard]] static std::filesystem::path cacheDirectoryURL();
    // <Documents>/PindleLogs/, only ever removed when empty.
    static void removeOldLogsFileDirIfNeeded();
    static void removeFileIfExist(const std::filesystem::path& file);

private:
    EventManager() = default;
    void uploadRun();
    void startTimer();
    void stopTimer();
    // Request queue: what a fault would write now.
    void updateSnapshot();
    [[nodiscard]] std::vector<std::shared_ptr<PindleEvent>> undelivered() const;

    std::vector<std::shared_ptr<PindleEvent>> allEvents_;
    // Whether the timer should run, as the request queue sees it; the timer itself lives on the main thread.
    bool timerRunning_ = false;
    std::unique_ptr<Timer> timer_;
    FaultSnapshot snapshot_;
};

} // namespace Pindle
