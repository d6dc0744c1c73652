#pragma once

#include "MorvithSDK/CacheDelegates.h"
#include "MorvithSDK/Event.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class Timer;

namespace Morvith {

class LogPool;
class MorvithConfig;
class NetworkManager;

// The events pushed and not yet handed to the uploader. A batch leaves when the list reaches the capacity, at
// every tick of the repeating upload timer, and on a flush. A push waits, rather than growing the list, while a
// full batch is being handed over on another thread.
class LogManager final : public CacheDataDelegate, public std::enable_shared_from_this<LogManager> {
public:
    using Completion = std::function<void()>;

    // Reads logCapacity and uploadTimeInterval now, once; schedules the timer on the main queue.
    [[nodiscard]] static std::shared_ptr<LogManager> create(const MorvithConfig& config);
    ~LogManager() override;

    std::weak_ptr<NetworkManager> networkDelegate;
    std::weak_ptr<LogPool> logPoolDelegate;

    // Admits one event; may be called from any thread.
    void add(const Event& event);
    // The timer's action.
    void popLogTimely();
    // Hands over everything pending with the completion (called at once when nothing is pending).
    void flush(Completion completion);

    [[nodiscard]] std::int64_t capacity() const { return capacity_; }

    [[nodiscard]] std::optional<std::vector<std::string>> dataToCache() override;
    void setCacheDataObserver(std::weak_ptr<CacheDataObserver> observer) override;

private:
    explicit LogManager(std::int64_t capacity);
    // Callers hold mutex_.
    void uploadAll(Completion completion);
    void reportPendingLocked();

    // How many more events may be admitted; a push waits while none may. Counted under its own lock so that an
    // uncontended push makes no system call.
    class Gate final {
    public:
        explicit Gate(std::int64_t count) : count_(count) {}
        void acquire();
        void release(std::int64_t count);

    private:
        std::mutex mutex_;
        std::condition_variable available_;
        std::int64_t count_;
        int waiting_ = 0;
    };

    std::int64_t capacity_;
    Gate notFull_;
    // Guards the pending list and every hand-over.
    std::mutex mutex_;
    std::vector<std::shared_ptr<Event>> uploadLoglist_;
    std::unique_ptr<Timer> timer_;

    std::mutex observerMutex_;
    std::weak_ptr<CacheDataObserver> observer_;
};

} // namespace Morvith
