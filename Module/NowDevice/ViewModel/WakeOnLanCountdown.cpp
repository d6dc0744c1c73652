/*
 * Holds the arithmetic of the wake-up count-down and sorts a refused request into the failure
 * kinds the page and analytics use.
 */
#include "Module/NowDevice/ViewModel/WakeOnLanCountdown.h"

#include "Common/Storage/Network/APIError.h"

#include <cmath>
#include <cstdio>

std::string WakeOnLanCountdown::text(int remainingSeconds) {
    const int remaining = remainingSeconds < 0 ? 0 : remainingSeconds;
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%02d:%02d", remaining / 60, remaining % 60);
    return buffer;
}

std::optional<WakeOnLanCountdown> WakeOnLanCountdown::recovered(double startDate, double now) {
    // A start 30.5 seconds ago leaves 89.5, cut to 89, so the count resumes at 31 and the text
    // reads 01:29.
    const double left = kSeconds - (now - startDate);
    if (!(left > 0))
        return std::nullopt;
    const int whole = static_cast<int>(std::trunc(left));
    return WakeOnLanCountdown(kSeconds - whole);
}

WakeOnLanResultType WakeOnLanCountdown::failureType(const Error& error) {
    // An error that is not an APIError gives null here and counts as a normal error.
    const APIError* api = APIError::from(error);
    return api && api->kind() == APIErrorCase::wakeOnLanNoDevice ? WakeOnLanResultType::noDeviceError
                                                                 : WakeOnLanResultType::normalError;
}

std::string WakeOnLanCountdown::failureState(WakeOnLanResultType type) {
    return type == WakeOnLanResultType::noDeviceError ? "1" : "0";
}
