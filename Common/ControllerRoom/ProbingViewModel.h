#pragma once

#include "Common/ControllerRoom/ProbingDelegate.h"
#include "Platform/Timer.h"

#include <memory>

// Probes a freshly connected peer with echo requests on the control channel, one every 0.1 s and at most 20,
// until the peer answers. Main thread only.
class ProbingViewModel final : public std::enable_shared_from_this<ProbingViewModel> {
public:
    static constexpr int probingMaxCount = 20;
    static constexpr double kProbingInterval = 0.1;

    [[nodiscard]] static std::shared_ptr<ProbingViewModel> make() {
        return std::shared_ptr<ProbingViewModel>(new ProbingViewModel);
    }

    void setDelegate(std::weak_ptr<ProbingDelegate> delegate) { delegate_ = std::move(delegate); }

    // The peer is connected: probing starts over, the first probe at once.
    void startProbing();
    // Any other peer state, or a session torn down: the timer stops; the ready flag and the count stay.
    void stopProbing();
    // An echo answer arrived.
    void channelDidReady();
    // The state of a new connect: not ready, no timer, no probes counted.
    void reset();

    [[nodiscard]] bool isReady() const { return isReady_; }
    [[nodiscard]] int probingCount() const { return probingCount_; }
    [[nodiscard]] bool isProbing() const { return probingTimer_ != nullptr; }

private:
    ProbingViewModel() = default;
    void tick();

    std::weak_ptr<ProbingDelegate> delegate_;
    std::unique_ptr<Timer> probingTimer_;
    bool isReady_ = false;
    int probingCount_ = 0;
};
