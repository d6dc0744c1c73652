#pragma once

#include "Platform/NetworkPathMonitor.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// Watches rtnetlink for link, address and route changes on a thread of its own and recomputes the path after
// each burst of them.
class LinuxNetworkPathMonitor final : public NetworkPathMonitor {
public:
    LinuxNetworkPathMonitor() = default;
    ~LinuxNetworkPathMonitor() override;
    LinuxNetworkPathMonitor(const LinuxNetworkPathMonitor&) = delete;
    LinuxNetworkPathMonitor& operator=(const LinuxNetworkPathMonitor&) = delete;

    void start(DispatchQueue& queue, Handler handler) override;
    void cancel() override;

private:
    void run(DispatchQueue* queue, Handler handler, int eventSocket, int stopFd);

    std::mutex mutex_;
    std::thread thread_;
    int stopFd_ = -1;
    // Shared with the deliveries already posted, so none of them runs after cancel.
    std::shared_ptr<std::atomic<bool>> active_;
};
