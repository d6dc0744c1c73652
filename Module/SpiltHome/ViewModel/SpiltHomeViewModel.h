#pragma once

#include "Platform/NotificationToken.h"

#include <functional>
#include <memory>
#include <vector>

// What the hub tells the home view controller.
enum class SpiltHomeViewModelCallbackType {
    unknow = 0,
    onlineParameterSuccess = 1,
    unreadMessageChange = 2,
    reloadData = 3,
    // Raised nowhere; kept for its value.
    updateDevice = 4,
    updateDeviceInfo = 5,
};

// Gathers the program-wide and system notifications that should change the home window and turns each into one
// callback: connectivity coming back, waking from sleep, new online parameters, a new unread count, a refresh
// request and an update of the current device. Main thread only; observers end with the hub.
class SpiltHomeViewModel final : public std::enable_shared_from_this<SpiltHomeViewModel> {
public:
    using Callback = std::function<void(SpiltHomeViewModelCallbackType)>;

    // Made observing.
    [[nodiscard]] static std::shared_ptr<SpiltHomeViewModel> make();

    // The machine announced sleep and has not woken since; the home connection reads it.
    bool deviceIsSleep = false;
    Callback callbakck;

private:
    SpiltHomeViewModel() = default;
    void addNotification();
    void raise(SpiltHomeViewModelCallbackType type) const;

    std::vector<NotificationToken> tokens_;
};
