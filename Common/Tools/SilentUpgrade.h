#pragma once

#include "Common/Common/StatisticsEvent/StatisticsParam.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class SilentUpgradeStep {
    unknown,
    // The remote side announced an upgrade.
    receiveNeedSilentUpgrade,
    // The upgrade runs; the connection losses it causes are ignored.
    sendStartSilentUpgrade,
    finishSilentUpgrade,
    silentUpgradeTimeout,
};

enum class SilentUpgradeFinishResult {
    unknown,
    finishSilentUpgradeSuccess,
    finishSilentUpgradeFailed,
    finishSilentUpgradeTimeout,
};

[[nodiscard]] std::string_view describe(SilentUpgradeStep step);
[[nodiscard]] std::string_view describe(SilentUpgradeFinishResult result);

// One silent upgrade of the remote side at a time: the remote side announces it, restarts (dropping the
// connection) and the service later pushes the outcome. Counts the wait down once a second and ends with the
// outcome or a time-out. One per session model. Main thread only.
class SilentUpgrade final : public std::enable_shared_from_this<SilentUpgrade> {
public:
    using Analytics = std::function<void(std::string_view eventId, const std::vector<StatisticsParam>& params)>;
    static constexpr int32_t kNeedSilentUpgradeCode = -6;

    // Events go to `analytics`, to the event library when it is empty.
    [[nodiscard]] static std::shared_ptr<SilentUpgrade> make(Analytics analytics = nullptr);

    // The text key the overlay shows for an outcome.
    [[nodiscard]] static std::string_view resultTextKey(SilentUpgradeFinishResult result);

    [[nodiscard]] double timeout() const { return 20; }

    // (true, nothing) at the start; (false, the result) at the end.
    std::function<void(bool inProcess, std::optional<SilentUpgradeFinishResult> result)> isInProcess;
    // Seconds left, once a second while counting.
    std::function<void(int secondsLeft)> inCountDown;

    double receiveNeedSilentUpgradeTime = 0;
    int currentCountDown = 0;
    SilentUpgradeFinishResult finishResult = SilentUpgradeFinishResult::unknown;

    [[nodiscard]] SilentUpgradeStep step() const { return step_; }
    // Runs the step observer.
    void setStep(SilentUpgradeStep step);

    // Asked with every error report's code; true when it starts a new upgrade.
    [[nodiscard]] bool isReceiveNeedSilentUpgrade(int32_t code);
    void haveSendStartSilentUpgrade();
    [[nodiscard]] bool checkIsNeedIgnoreConnectAction() const;
    // The outcome pushed by the service: 1 failed, 2 succeeded, anything else or nothing unknown.
    void haveFinishSilentUpgrade(std::optional<int64_t> result);
    void checkTimeout();
    // The session is closing: no further tick runs.
    void stopCountDown();

private:
    explicit SilentUpgrade(Analytics analytics);
    void scheduleTick();
    void report(std::string_view eventId, double seconds);

    Analytics analytics_;
    SilentUpgradeStep step_ = SilentUpgradeStep::unknown;
    // Each run's ticks carry its number; a tick of an earlier run finds a newer number and stops.
    uint64_t tickGeneration_ = 0;
};
