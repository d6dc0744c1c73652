#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace quarn {

// The thread that runs every callback of one handle, in the order they were posted, plus the handle's timers.
// Nothing runs before open(); nothing starts after close().
class CallbackQueue final {
public:
    using Task = std::function<void()>;
    enum class Kind { event, data, video };

    // keepAlive is held by the thread until it ends.
    explicit CallbackQueue(std::shared_ptr<void> keepAlive);
    ~CallbackQueue();
    CallbackQueue(const CallbackQueue&) = delete;
    CallbackQueue& operator=(const CallbackQueue&) = delete;

    // Data waits for room in the queue (so the link is read no faster than callbacks take it); a video frame
    // instead pushes out the oldest of three waiting frames.
    void post(Task task, Kind kind = Kind::event, size_t bytes = 0);
    void postAfter(std::chrono::milliseconds delay, Task task);

    void open();
    // After it returns no task runs, except the calling one when called from a task. Pending work is dropped.
    void close();
    // Closes, then ends the thread: joined, or left to finish by itself when called from a task.
    void stop();
    [[nodiscard]] bool isCurrent() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace quarn
