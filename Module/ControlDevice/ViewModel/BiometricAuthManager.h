#pragma once

#include "Platform/BiometricAuth.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

enum class BiometricAvailability { unsupported, notSet, denied, cooldown, available, systemCancel };

enum class BiometricError {
    authenticationFailed,
    userCancel,
    systemCancel,
    userFallback,
    biometryNotAvailable,
    biometryNotEnrolled,
    biometryLockout,
    noset,
    unknown,
};

// Nothing for no error.
[[nodiscard]] std::optional<BiometricError> biometricError(std::optional<int> code);
// The text a failed prompt is logged with.
[[nodiscard]] std::string_view failureText(BiometricError error);

// Asks this computer whether the biometric check can be used and shows its prompts; used by the control page's
// remote unlock and the in-session menu's safety settings. Answers come on the main queue. One shared instance.
class BiometricAuthManager final : public std::enable_shared_from_this<BiometricAuthManager> {
public:
    using Completion = std::function<void(bool success, std::optional<BiometricError> error)>;

    [[nodiscard]] static BiometricAuthManager& shared();

    const std::string biometricInitKey = "biometricInitState";
    const std::string supportStateKey = "support";
    const std::string unsupportStateKey = "unsupport";

    [[nodiscard]] BiometricAvailability canUseBiometricAuthentication();
    // type 0: unlock; 1: turning the check off; anything else: turning it on.
    void requestAuthenticateWithBiometrics(const std::string& clientID, int type, Completion completion);
    void requestAuthenticateWithPassCode(const std::string& clientID, Completion completion);
    void requestPassCodeAfterSystemCancel(const std::string& clientID, Completion completion);
    // Only the first state seen is kept.
    void recordBiometricInitState(bool supported);
    // Drops the client's prompt still waiting for its answer, which ends it; a closing control window calls it.
    void invalidateVerifying(const std::string& clientID);

    // Prompts still waiting for their answer.
    [[nodiscard]] size_t openPrompts() const { return verifingContext_.size(); }

private:
    BiometricAuthManager() = default;
    void evaluate(BiometricAuth::Policy policy, const std::string& clientID, const std::string& reason,
                  double successDelay, bool cancelAsUserCancel, std::string operation, Completion completion);

    std::map<std::string, std::shared_ptr<BiometricAuth::Prompt>> verifingContext_;
};
