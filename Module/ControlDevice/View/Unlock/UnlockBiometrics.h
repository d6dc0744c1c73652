#pragma once

#include <functional>
#include <optional>
#include <string>

// What the unlock flow needs of the local biometric check: whether it can be used, a biometric check, the
// device-owner check that follows a lock-out, and cancelling a running check. Answers arrive on the main queue.
class UnlockBiometrics {
public:
    enum class Support { available, systemCancel, cooldown, notSet, denied, unsupported };
    enum class Scene { unlockControlled, closeUnlock, openUnlock };
    enum class Error {
        authenticationFailed,
        userCancel,
        systemCancel,
        userFallback,
        biometryNotAvailable,
        biometryNotEnrolled,
        biometryLockout,
        noset,
        unknown
    };
    using Completion = std::function<void(bool success, std::optional<Error> error)>;

    virtual ~UnlockBiometrics() = default;
    [[nodiscard]] virtual Support canUseBiometricAuthentication() = 0;
    virtual void requestAuthenticateWithBiometrics(const std::string& clientID, Scene scene, Completion completion) = 0;
    // Touch ID or the local account's password, with the localized reason.
    virtual void requestDeviceOwnerAuthentication(const std::string& clientID, const std::string& reason,
                                                  Completion completion) = 0;
    // Takes down the check running for the client, when there is one.
    virtual void cancel(const std::string& clientID) = 0;
};
