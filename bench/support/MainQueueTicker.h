#pragma once

// The main queue's longest gap while a benchmark runs: a thread posts a tick every 5 ms and the main queue records
// when it ran each one.

#include "Platform/DispatchQueue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

class MainQueueTicker final {
public:
    MainQueueTicker()
        : thread_([this] {
              while (running_) {
                  DispatchQueue::main().async([this] {
                      std::lock_guard lock(mutex_);
                      ticks_.push_back(std::chrono::steady_clock::now());
                  });
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~MainQueueTicker() { stop(); }
    void stop() {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
    }
    [[nodiscard]] size_t ticks() {
        std::lock_guard lock(mutex_);
        return ticks_.size();
    }
    [[nodiscard]] double longestGapMs() {
        std::lock_guard lock(mutex_);
        std::chrono::steady_clock::duration longest{};
        for (size_t i = 1; i < ticks_.size(); ++i)
            longest = std::max(longest, ticks_[i] - ticks_[i - 1]);
        return std::chrono::duration<double, std::milli>(longest).count();
    }

private:
    std::atomic<bool> running_{true};
    std::mutex mutex_;
    std::vector<std::chrono::steady_clock::time_point> ticks_;
    std::thread thread_;
};
