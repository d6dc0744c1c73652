#include "Platform/linux/QtMainQueueDriver.h"

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

#include "Platform/Clock.h"

QtMainQueueDriver::QtMainQueueDriver() : context_(new QObject()) {}

QtMainQueueDriver::~QtMainQueueDriver() { delete context_; }

void QtMainQueueDriver::post(Task task) {
    auto shared = std::make_shared<Task>(std::move(task));
    QMetaObject::invokeMethod(context_, [shared] { (*shared)(); }, Qt::QueuedConnection);
}

void QtMainQueueDriver::postAfter(double seconds, Task task) {
    auto shared = std::make_shared<Task>(std::move(task));
    const int ms = static_cast<int>(std::clamp(std::ceil(seconds * 1000.0), 0.0, 2147483647.0));
    // QTimer must be started on the thread that owns the context, so a post from elsewhere hops there first.
    auto start = [context = context_, ms, shared] {
        QTimer::singleShot(ms, Qt::PreciseTimer, context, [shared] { (*shared)(); });
    };
    if (isMainThread())
        start();
    else
        QMetaObject::invokeMethod(context_, start, Qt::QueuedConnection);
}

Clock& QtMainQueueDriver::clock() { return Clock::system(); }

bool QtMainQueueDriver::isMainThread() const { return QThread::currentThread() == context_->thread(); }
