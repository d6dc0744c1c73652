#pragma once

#include "Platform/MainQueueDriver.h"

#include <QObject>
#include <memory>

// Runs the main queue on the Qt event loop of the thread that creates it.
class QtMainQueueDriver final : public MainQueueDriver {
public:
    QtMainQueueDriver();
    ~QtMainQueueDriver() override;

    void post(Task task) override;
    void postAfter(double seconds, Task task) override;
    Clock& clock() override;
    bool isMainThread() const override;

private:
    struct Timers;

    QObject* context_;
    std::unique_ptr<Timers> timers_;
};
