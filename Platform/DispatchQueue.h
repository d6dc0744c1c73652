#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// A queue of work: the main queue (run by the installed MainQueueDriver) or a worker queue with threads of its
// own. Serial queues run one task at a time in order; concurrent queues run tasks side by side, and a barrier task
// runs alone, after everything submitted before it and before everything submitted after it.
class DispatchQueue final {
public:
    enum class Attributes { serial, concurrent };
    // What the queue's end does with its work: `drain` runs what is queued and waits for it; `leave` drops what
    // has not started and waits for nothing, a running task finishing on its own thread. For work that may block
    // in the file system for as long as a network mount hangs, where the owner must be able to go at once.
    enum class Ending { drain, leave };
    using Task = std::function<void()>;

    static DispatchQueue& main();
    // A process-wide concurrent queue for short background work.
    static DispatchQueue& global();

    explicit DispatchQueue(std::string label, Attributes attributes = Attributes::serial,
                           Ending ending = Ending::drain);
    // As its ending says.
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    [[nodiscard]] const std::string& label() const;
    [[nodiscard]] bool isMain() const;
    // True when the calling thread is running a task of this queue (or is the main thread, for the main queue).
    [[nodiscard]] bool isCurrent() const;
    [[nodiscard]] static bool isMainThread();

    void async(Task task);
    void barrierAsync(Task task);
    // Delay in seconds on the dispatch clock.
    void asyncAfter(double seconds, Task task);

    // Runs the task on the queue and waits for it. Called from the queue itself (or on the main thread for the
    // main queue) the task runs inline rather than deadlocking.
    void sync(const Task& task);
    void barrierSync(const Task& task);

private:
    struct Impl;

public:
    // Posts to a queue that may go away first: work posted once the queue is gone, or going, is dropped.
    class Weak final {
    public:
        // False when the task was dropped.
        bool async(Task task) const;

    private:
        friend class DispatchQueue;
        std::weak_ptr<Impl> impl_;
    };
    [[nodiscard]] Weak weak() const;

    template <class F>
        requires(!std::is_void_v<std::invoke_result_t<F>>)
    auto sync(F&& f) -> std::invoke_result_t<F> {
        std::optional<std::invoke_result_t<F>> result;
        sync(Task([&] { result.emplace(f()); }));
        return std::move(*result);
    }

private:
    struct MainTag {};
    explicit DispatchQueue(MainTag);
    std::shared_ptr<Impl> impl_;
};
