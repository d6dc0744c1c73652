#include "Common/Tools/NetworkMonitor.h"

#include "Platform/NotificationCenter.h"

#include <mutex>

struct NetworkMonitor::Life {
    std::mutex mutex;
    NetworkMonitor* owner = nullptr;
};

namespace {
std::mutex gSharedMutex;
std::shared_ptr<NetworkPathMonitor> gSharedPathMonitor;
} // namespace

NetworkMonitor& NetworkMonitor::shared() {
    static NetworkMonitor* instance = [] {
        std::lock_guard lock(gSharedMutex);
        // Lives until the process ends, like the watch it keeps.
        return new NetworkMonitor(gSharedPathMonitor);
    }();
    return *instance;
}

void NetworkMonitor::useSharedPathMonitor(std::shared_ptr<NetworkPathMonitor> monitor) {
    std::lock_guard lock(gSharedMutex);
    gSharedPathMonitor = std::move(monitor);
}

NetworkMonitor::NetworkMonitor(std::shared_ptr<NetworkPathMonitor> monitor)
    : NetworkMonitor(std::move(monitor), NotificationCenter::defaultCenter()) {}

NetworkMonitor::NetworkMonitor(std::shared_ptr<NetworkPathMonitor> monitor, NotificationCenter& center)
    : monitor_(std::move(monitor)), center_(center), life_(std::make_shared<Life>()) {
    life_->owner = this;
}

NetworkMonitor::~NetworkMonitor() {
    if (monitor_)
        monitor_->cancel();
    std::lock_guard lock(life_->mutex);
    life_->owner = nullptr;
}

void NetworkMonitor::startMonitoring() {
    if (!monitor_)
        return;
    std::weak_ptr<Life> weak = life_;
    monitor_->start(queue_, [weak](const NetworkPath& path) {
        auto life = weak.lock();
        if (!life)
            return;
        std::lock_guard lock(life->mutex);
        if (life->owner)
            life->owner->pathUpdate(path);
    });
}

void NetworkMonitor::pathUpdate(const NetworkPath& path) {
    if (lastPath_ && *lastPath_ == path)
        return;
    lastPath_ = path;
    const bool old = isConnected_.load();
    isConnected_.store(path.status != NetworkPath::Status::unsatisfied);

    NetworkInterfaceType type = NetworkInterfaceType::other;
    for (auto candidate : kInterfaceTypeOrder) {
        if (path.usesInterfaceType(candidate)) {
            type = candidate;
            break;
        }
    }
    center_.post(connectivityStatusChanged, nullptr, {{"old", old}, {"new", isConnected_.load()}});
    // Set after the post: observers still read the previous type.
    currentConnectionType_.store(type);
}
