#pragma once

#include <functional>
#include <memory>

class Clock;

// What runs the main queue: the Qt event loop in the programs, TestMainLoop in tests.
class MainQueueDriver {
public:
    using Task = std::function<void()>;
    virtual ~MainQueueDriver() = default;

    // Both are callable from any thread; the task runs later on the main thread, never inside the call.
    virtual void post(Task task) = 0;
    virtual void postAfter(double seconds, Task task) = 0;

    virtual Clock& clock() = 0;
    [[nodiscard]] virtual bool isMainThread() const = 0;
};

void installMainQueueDriver(std::shared_ptr<MainQueueDriver> driver);
[[nodiscard]] std::shared_ptr<MainQueueDriver> currentMainQueueDriver();
