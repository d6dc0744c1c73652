#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Lets a held mount go (`letGo`) when the guarded call has not returned after a generous while, so that a call held
// in the mount fails its test instead of hanging it.
class MountGuard {
public:
    explicit MountGuard(std::function<void()> letGo)
        : thread_([this, letGo = std::move(letGo)] {
              std::unique_lock lock(mutex_);
              if (!wake_.wait_for(lock, std::chrono::seconds(20), [this] { return returned_; })) {
                  fired_ = true;
                  letGo();
              }
          }) {}
    ~MountGuard() { (void)returned(); }
    MountGuard(const MountGuard&) = delete;
    MountGuard& operator=(const MountGuard&) = delete;

    // The guarded call returned; true when it did so only because the guard let the mount go.
    bool returned() {
        {
            std::lock_guard lock(mutex_);
            returned_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool returned_ = false;
    bool fired_ = false;
    std::thread thread_;
};
