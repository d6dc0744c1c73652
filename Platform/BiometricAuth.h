#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

// This computer's biometric check (a finger reader) and the owner check that may fall back to the account password.
// Error codes are the platform's authentication codes, below.
class BiometricAuth {
public:
    enum class Policy { biometrics, deviceOwner };
    enum ErrorCode : int {
        authenticationFailed = -1,
        userCancel = -2,
        userFallback = -3,
        systemCancel = -4,
        biometryNotAvailable = -6,
        biometryNotEnrolled = -7,
        biometryLockout = -8,
    };
    struct Availability {
        bool canEvaluate = false;
        std::optional<int> errorCode;
    };
    // One open prompt; the prompt lives while it is held.
    class Prompt {
    public:
        virtual ~Prompt() = default;
    };
    // Told once, on any thread, never before evaluate returned.
    using Reply = std::function<void(bool success, std::optional<int> errorCode)>;

    virtual ~BiometricAuth() = default;

    [[nodiscard]] virtual Availability canEvaluate(Policy policy) = 0;
    // `reason` is shown to the user; an empty fallback title offers no password button for the biometric policy.
    [[nodiscard]] virtual std::shared_ptr<Prompt> evaluate(Policy policy, const std::string& reason, Reply reply) = 0;

    // The service the program installed at launch; nothing before that.
    [[nodiscard]] static std::shared_ptr<BiometricAuth> shared();
    static void setShared(std::shared_ptr<BiometricAuth> auth);
};
