#pragma once

#include "Common/Log/LogRecord.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The one serial queue every line passes through, with its own thread. Lines are written in the order they
// arrive; a waiting push returns once its line and every earlier one is written.
class LogQueue final {
public:
    class Consumer {
    public:
        virtual ~Consumer() = default;
        virtual void write(const LogRecord& record) = 0;
        // Called after each batch, so a waiting push returns only once its line is on disk.
        virtual void flush() = 0;
    };

    // At most this many lines wait; callers then wait for room rather than lose lines.
    static constexpr size_t kCapacity = 65536;

    static LogQueue& shared();

    LogQueue();
    ~LogQueue();
    LogQueue(const LogQueue&) = delete;
    LogQueue& operator=(const LogQueue&) = delete;

    // Lines pushed before the swap reach the old consumer; null detaches (lines are then dropped).
    void setConsumer(std::shared_ptr<Consumer> consumer);
    [[nodiscard]] bool attached() const { return attached_.load(std::memory_order_relaxed); }

    void push(LogRecord record, bool wait);
    void flush();

private:
    void run();
    [[nodiscard]] bool onWorker() const { return std::this_thread::get_id() == worker_.get_id(); }
    void waitWritten(std::unique_lock<std::mutex>& lock, uint64_t sequence);

    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable written_;
    std::vector<LogRecord> pending_;
    std::shared_ptr<Consumer> consumer_;
    std::atomic<bool> attached_{false};
    uint64_t pushed_ = 0;
    uint64_t done_ = 0;
    bool idle_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
