#pragma once

#include "Platform/DispatchQueue.h"
#include "Platform/NetworkPathMonitor.h"

#include <atomic>
#include <memory>
#include <mutex>

// A path monitor driven by the test: each report delivers the given path on the monitor's queue, as it stands
// (repeats included, so the code under test has to cope with them).
class FakeNetworkPathMonitor final : public NetworkPathMonitor {
public:
    ~FakeNetworkPathMonitor() override { cancel(); }

    void start(DispatchQueue& queue, Handler handler) override {
        std::lock_guard lock(mutex_);
        queue_ = &queue;
        handler_ = std::move(handler);
        active_ = std::make_shared<std::atomic<bool>>(true);
        ++starts_;
    }

    void cancel() override {
        std::lock_guard lock(mutex_);
        if (active_)
            active_->store(false);
        queue_ = nullptr;
    }

    // Ignored before start and after cancel, like a system that is not being asked.
    void report(const NetworkPath& path) {
        std::lock_guard lock(mutex_);
        if (!queue_)
            return;
        queue_->async([handler = handler_, path, active = active_] {
            if (active->load())
                handler(path);
        });
    }

    [[nodiscard]] int starts() const {
        std::lock_guard lock(mutex_);
        return starts_;
    }

    static NetworkPath path(NetworkPath::Status status, const std::vector<NetworkInterfaceType>& types) {
        NetworkPath result{status, {}};
        int index = 0;
        for (auto type : types)
            result.interfaces.push_back({"if" + std::to_string(index++), type});
        return result;
    }

private:
    mutable std::mutex mutex_;
    DispatchQueue* queue_ = nullptr;
    Handler handler_;
    std::shared_ptr<std::atomic<bool>> active_;
    int starts_ = 0;
};
