#pragma once

#include <functional>
#include <memory>

class Timer;

// The control time of one participant, counted up once a second for display. Releasing it stops the ticker.
class ConnectionTimer final : public std::enable_shared_from_this<ConnectionTimer> {
public:
    [[nodiscard]] static std::shared_ptr<ConnectionTimer> make();
    ~ConnectionTimer();
    ConnectionTimer(const ConnectionTimer&) = delete;
    ConnectionTimer& operator=(const ConnectionTimer&) = delete;

    // Starts counting from the given seconds (0 for a negative value or not a number). A timer that was started
    // keeps counting from its first start.
    void start(double initialTime);

    [[nodiscard]] double initialTime() const { return initialTime_; }
    // Seconds since 1970 when counting started.
    [[nodiscard]] double startTimestamp() const { return startTimestamp_; }
    [[nodiscard]] bool isRunning() const { return timer_ != nullptr; }
    // The control time now, in seconds.
    [[nodiscard]] double currentTime() const;

    // Gets the control time on the main queue at every tick; set by the view that shows it.
    std::function<void(double)> callback;

private:
    ConnectionTimer() = default;

    double initialTime_ = 0;
    double startTimestamp_ = 0;
    bool started_ = false;
    std::unique_ptr<Timer> timer_;
};
