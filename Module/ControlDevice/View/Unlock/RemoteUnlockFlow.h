#pragma once

#include "Module/ControlDevice/View/Unlock/UnlockBiometrics.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QuickUnlockViewModel;

// Remote unlock on one control page: when the first-time guide or the unlock bar shows, one attempt with the saved
// password behind an optional biometric check, the password sheets, the answer, and the per-device switches. The
// page draws what the flow asks for through its Host. Main thread only.
class RemoteUnlockFlow final : public std::enable_shared_from_this<RemoteUnlockFlow> {
public:
    enum class BarMode { password, touchID };
    enum class SheetEnd { firstButton, secondButton, closed };
    using SheetEnded = std::function<void(SheetEnd end, const std::string& typed)>;
    using Answer = std::function<void(bool)>;

    class Host {
    public:
        virtual ~Host() = default;
        // The page's device key; nothing outside a control window.
        [[nodiscard]] virtual std::optional<std::string> deviceId() const = 0;
        // The remote screen's last reported lock state; nothing before a report.
        [[nodiscard]] virtual std::optional<bool> remoteLocked() const = 0;
        // Whether the room's probe is ready; nothing without a room.
        [[nodiscard]] virtual std::optional<bool> probeReady() const = 0;
        virtual void setFirstAutoLock(bool first) = 0;
        [[nodiscard]] virtual bool isKeyWindow() const = 0;

        // Adds the view when it has no superview; unhides it when asked; brings it in front of its siblings.
        virtual void showGuide(bool unhide) = 0;
        virtual void showBar(bool unhide) = 0;
        virtual void addBarIfNeeded() = 0;
        virtual void hideGuide() = 0;
        // Unhides only a bar already in the page.
        virtual void setBarHidden(bool hidden) = 0;
        virtual void setBarMode(BarMode mode) = 0;

        // The password sheet; answers the function that ends it early, empty when there is no window (then the
        // completion never runs).
        [[nodiscard]] virtual std::function<void()> showPasswordSheet(const std::string& title,
                                                                      const std::string& message, SheetEnded ended) = 0;
        // The common alert sheet; false when there is no window.
        virtual bool showAlert(const std::string& message, const std::string& informative,
                               const std::vector<std::string>& buttons, std::function<void(int)> completion) = 0;
        virtual void toast(const std::string& text) = 0;
        // The local password and biometrics settings.
        virtual void openBiometricSettings() = 0;
    };

    RemoteUnlockFlow(Host& host, std::shared_ptr<QuickUnlockViewModel> quickUnlockModel,
                     std::shared_ptr<UnlockBiometrics> biometrics);

    // ---- Lock reports and attempts -----------------------------------------------------------------------------
    void showUnlockGuideOrBar();
    void autoUnlockDevice();
    void closeUnlockViews();
    void showUnlockBarIfLocked();
    void refreshUnlockBarMode();
    void unlockDevice();
    void verifyUnlockCode(const std::string& codeText, Answer unlockCallBack);
    void requestTouchAuthFunc(const std::string& clientID, UnlockBiometrics::Scene type,
                              UnlockBiometrics::Completion callBack);
    void showPasswordInputAlert(const std::string& title, const std::string& message,
                                std::function<void(const std::string&)> confirm, std::function<void()> cancel);
    void finish();

    // ---- Switches and the guide ----------------------------------------------------------------------------------
    void switchAutoUnlockFunc(Answer unlockResult);
    void openUnlockFromGuide();
    void switchTouchUnlock(bool open, UnlockBiometrics::Completion callBack);
    void suggestTouchUnlock();
    // The bar's click, the guide's close button, the model's request for the bar after a time-out.
    void barClicked();
    void guideClosed();
    void showBarAgain();

    [[nodiscard]] bool hasPasswordSheet() const { return bool(closeUnlockPasswordDialog); }
    void closePasswordDialog() {
        if (closeUnlockPasswordDialog)
            closeUnlockPasswordDialog();
    }
    [[nodiscard]] QuickUnlockViewModel& quickUnlockModel() { return *quickUnlockModel_; }

private:
    void touchResultDuringUnlock(bool success, std::optional<UnlockBiometrics::Error> error,
                                 const std::string& savedCode);
    void answer(bool success, const Answer& unlockCallBack);
    [[nodiscard]] bool remoteKnownLocked() const;
    [[nodiscard]] std::weak_ptr<RemoteUnlockFlow> weak() { return weak_from_this(); }

    Host& host_;
    std::shared_ptr<QuickUnlockViewModel> quickUnlockModel_;
    std::shared_ptr<UnlockBiometrics> biometrics_;
    std::function<void()> closeUnlockPasswordDialog;
};
