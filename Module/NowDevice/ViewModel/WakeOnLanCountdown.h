#pragma once

#include <optional>
#include <string>

class Error;

// The result of a wake request as the page shows it.
enum class WakeOnLanResultType { success, normalError, noDeviceError };

// The 120-second count-down of a wake-up, as plain rules: the count goes up once a second from 1 (or from where
// a resumed count-down stands), the card shows the seconds left, and the count-down ends at the 120th second.
class WakeOnLanCountdown final {
public:
    static constexpr int kSeconds = 120;
    // What the card is told the moment the service accepted the request.
    static constexpr const char* kCommandSent = "CMD";

    // "mm:ss" of the seconds left, never below 00:00.
    [[nodiscard]] static std::string text(int remainingSeconds);

    // A count-down that starts now: its first text is 01:59.
    [[nodiscard]] static WakeOnLanCountdown started() { return WakeOnLanCountdown(1); }
    // The count-down of a wake-up that started at `startDate` (seconds since 1970), seen at `now`; nothing when its
    // time has run out.
    [[nodiscard]] static std::optional<WakeOnLanCountdown> recovered(double startDate, double now);

    void tick() { ++count_; }
    [[nodiscard]] int count() const { return count_; }
    [[nodiscard]] std::string text() const { return text(kSeconds - count_); }
    // Also past the end: a count-down resumed in its last second starts at 120 and must end at its next tick.
    [[nodiscard]] bool hasEnded() const { return count_ >= kSeconds; }

    // The failure kind of a refused wake request, and the "state_string" its analytics event carries.
    [[nodiscard]] static WakeOnLanResultType failureType(const Error& error);
    [[nodiscard]] static std::string failureState(WakeOnLanResultType type);

private:
    explicit WakeOnLanCountdown(int count) : count_(count) {}
    int count_;
};
