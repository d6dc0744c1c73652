#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ControlDeviceWindowing;
class ControlEventManaging;
class NotificationToken;

// Unlocks the controlled computer's lock screen with its login password: sends it, waits at most `delay` for the
// peer's answer, offers a retry after a time-out and tells the control window how it went. Also keeps the saved
// password per signed-in user and device in the keychain. One per control window. Main thread.
class QuickUnlockViewModel final : public std::enable_shared_from_this<QuickUnlockViewModel> {
public:
    // The window's answers are posted with the window's notification object; only those are heard.
    [[nodiscard]] static std::shared_ptr<QuickUnlockViewModel> make(std::weak_ptr<ControlDeviceWindowing> window);
    ~QuickUnlockViewModel();
    QuickUnlockViewModel(const QuickUnlockViewModel&) = delete;
    QuickUnlockViewModel& operator=(const QuickUnlockViewModel&) = delete;

    double delay = 20;
    bool isAutoUnlocking = false;
    std::function<void(bool)> verifyUnlockCodeCallBack;
    std::function<void()> showUnlockViewBlock;
    std::function<void()> closeAlert;
    std::weak_ptr<ControlEventManaging> controlEventManager;
    // The password of the attempt waiting for an answer; held only while it waits.
    std::optional<std::string> curCodeText;

    // The text {"key":"…"} the peer reads the password from.
    [[nodiscard]] static std::string unlockArguments(const std::string& passCode);
    void sendDeviceUnlockCode(const std::string& passCode);
    void startDelayCheckNoReturn();
    void cancelDelayCheckAction();
    void timeOutAction();
    void handleScreenUnlockNotification();
    void handleUnlockFailNotification();
    void destroy();

    // The signed-in user's saved password for the device; nothing without a signed-in user.
    static void saveUnlockCode(const std::string& code, const std::string& deviceId);
    [[nodiscard]] static std::optional<std::string> loadSavedUnlockCode(const std::string& deviceId);
    static void removeSavedUnlockCode(const std::string& deviceId);

private:
    explicit QuickUnlockViewModel(std::weak_ptr<ControlDeviceWindowing> window);
    void observe();
    void finish(bool success);

    std::weak_ptr<ControlDeviceWindowing> window_;
    std::shared_ptr<NotificationToken> unlocked_;
    std::shared_ptr<NotificationToken> failed_;
    // Each scheduled time-out has its number; a cancelled one finds a newer number when it fires.
    uint64_t timeOutGeneration_ = 0;
};
