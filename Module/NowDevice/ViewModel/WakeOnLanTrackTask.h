#pragma once

#include "Module/NowDevice/ViewModel/WakeOnLanReqModel.h"
#include "Platform/Timer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DeviceModel;

// The checkpoints of a wake-up, in order; the raw value is the "state_string" of the online report.
enum class WakeOnLanTrackTimerType { timer2Min, timer5Min, timer10Min };

[[nodiscard]] std::string rawValue(WakeOnLanTrackTimerType type);
[[nodiscard]] std::string offlineValue(WakeOnLanTrackTimerType type);
[[nodiscard]] int minutes(WakeOnLanTrackTimerType type);

// Follows one wake-up of one device for ten minutes and reports, as analytics, whether and when the device came
// online. It changes nothing the user sees. Main thread only.
class WakeOnLanTrackTask final {
public:
    // What the task reads of the home's shared device data.
    struct Host {
        // The device of that id in the last device-list reply; nothing without a reply or such a device.
        std::function<std::shared_ptr<DeviceModel>(const std::string& deviceId)> device;
        // The device came online: its wake-up record ends.
        std::function<void(const std::shared_ptr<DeviceModel>& device)> endRecord;
    };

    WakeOnLanTrackTask(std::string deviceId, Host host);
    WakeOnLanTrackTask(const WakeOnLanTrackTask&) = delete;
    WakeOnLanTrackTask& operator=(const WakeOnLanTrackTask&) = delete;

    // The minute tick.
    void checkTimeouts();
    // Reports one checkpoint as offline, at most once.
    void handleTimeout(WakeOnLanTrackTimerType type);
    // Reports the pending checkpoints as online once the device list shows the device connected.
    void checkWakeOnlanStatus();
    // Stops the minute tick; the task has ended.
    void invalidate();

    [[nodiscard]] bool hasEnded() const { return timer10Min_ == nullptr; }
    [[nodiscard]] const std::string& deviceId() const { return deviceId_; }

    std::optional<WakeOnLanReqModel> wakeOnLanReqModel;
    // Seconds since 1970 at which the wake-up started.
    double wakeOnlanDate;
    // The checkpoints not yet reported.
    std::vector<WakeOnLanTrackTimerType> uploadEventFlags;

private:
    std::string deviceId_;
    Host host_;
    std::unique_ptr<Timer> timer10Min_;
};
