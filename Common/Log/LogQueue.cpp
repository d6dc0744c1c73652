#include "Common/Log/LogQueue.h"

LogQueue& LogQueue::shared() {
    // Never destroyed: lines logged while the process exits still find their queue.
    static auto* queue = new LogQueue;
    return *queue;
}

LogQueue::LogQueue() {
    worker_ = std::thread([this] { run(); });
}

LogQueue::~LogQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    worker_.join();
}

void LogQueue::setConsumer(std::shared_ptr<Consumer> consumer) {
    flush();
    std::lock_guard lock(mutex_);
    consumer_ = std::move(consumer);
    attached_.store(consumer_ != nullptr);
}

void LogQueue::push(LogRecord record, bool wait) {
    std::unique_lock lock(mutex_);
    if (!consumer_)
        return;
    const bool fromWorker = onWorker();
    // The logging thread itself never waits on its own queue.
    if (!fromWorker)
        written_.wait(lock, [&] { return pending_.size() < kCapacity || stopping_; });
    pending_.push_back(std::move(record));
    const uint64_t sequence = ++pushed_;
    if (idle_) {
        idle_ = false;
        work_.notify_one();
    }
    if (wait && !fromWorker)
        waitWritten(lock, sequence);
}

void LogQueue::flush() {
    std::unique_lock lock(mutex_);
    if (onWorker())
        return;
    waitWritten(lock, pushed_);
}

void LogQueue::waitWritten(std::unique_lock<std::mutex>& lock, uint64_t sequence) {
    written_.wait(lock, [&] { return done_ >= sequence || stopping_; });
}

void LogQueue::run() {
    std::vector<LogRecord> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
        idle_ = pending_.empty();
        work_.wait(lock, [&] { return !pending_.empty() || stopping_; });
        idle_ = false;
        if (pending_.empty() && stopping_)
            return;
        batch.swap(pending_);
        const uint64_t last = pushed_;
        auto consumer = consumer_;
        lock.unlock();
        // Room is back at once; writers blocked on a full queue go on while this batch is written.
        written_.notify_all();
        if (consumer) {
            for (const auto& record : batch)
                consumer->write(record);
            consumer->flush();
        }
        batch.clear();
        lock.lock();
        done_ = last;
        written_.notify_all();
    }
}
