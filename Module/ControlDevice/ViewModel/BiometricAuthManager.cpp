/*
 * Checks whether biometrics can be used, runs biometric and passcode prompts for a client id, and
 * turns system error codes into its own results. The three request methods differ in policy, text,
 * delay and log wording and meet in evaluate, which starts the prompt and files it under the
 * client id. The answer is moved to the main queue, where the filed prompt is removed and, after a
 * delay, the completion runs. A successful availability check leaves a note in the preferences,
 * which later checks read to tell a refused sensor from an unsupported one.
 */
#include "Module/ControlDevice/ViewModel/BiometricAuthManager.h"

#include "Common/Log/Log.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Preferences.h"
#include "Resources/LocalizedTable.h"

namespace {

// Seconds between the answer and the completion. A failure is handed on sooner than either kind of
// success.
constexpr double kFailureDelay = 0.2;
constexpr double kBiometricSuccessDelay = 1.2;
constexpr double kPassCodeSuccessDelay = 1.0;

// Used for log lines: code -2 prints as "Error Domain=LAErrorDomain Code=-2", a missing code as
// "nil".
std::string errorText(std::optional<int> code) {
    return code ? "Error Domain=LAErrorDomain Code=" + std::to_string(*code) : std::string("nil");
}

} // namespace

// A missing code stays "no error", while a code without a case here becomes unknown, so the two
// remain distinguishable for the caller.
std::optional<BiometricError> biometricError(std::optional<int> code) {
    if (!code)
        return std::nullopt;
    switch (*code) {
    case BiometricAuth::authenticationFailed:
        return BiometricError::authenticationFailed;
    case BiometricAuth::userCancel:
        return BiometricError::userCancel;
    case BiometricAuth::userFallback:
        return BiometricError::userFallback;
    case BiometricAuth::systemCancel:
        return BiometricError::systemCancel;
    case BiometricAuth::biometryNotAvailable:
        return BiometricError::biometryNotAvailable;
    case BiometricAuth::biometryNotEnrolled:
        return BiometricError::biometryNotEnrolled;
    case BiometricAuth::biometryLockout:
        return BiometricError::biometryLockout;
    default:
        return BiometricError::unknown;
    }
}

std::string_view failureText(BiometricError error) {
    switch (error) {
    case BiometricError::authenticationFailed:
        return "There was a problem verifying your identity.";
    case BiometricError::userCancel:
    case BiometricError::systemCancel:
        return "You pressed cancel.";
    case BiometricError::userFallback:
        return "You pressed password.";
    case BiometricError::biometryNotAvailable:
        return "Face ID/Touch ID is not available.";
    case BiometricError::biometryNotEnrolled:
        return "Face ID/Touch ID is not set up.";
    case BiometricError::biometryLockout:
        return "Face ID/Touch ID is locked.";
    case BiometricError::noset:
    case BiometricError::unknown:
        return "Face ID/Touch ID may not be configured";
    }
    // Reached only by a value outside the enumerators; without it the function would run off its
    // end for such a value.
    return "Face ID/Touch ID may not be configured";
}

// Ownership by a shared_ptr is what makes weak_from_this work in evaluate. The pointer lives on
// the heap and is not deleted, so the manager is still there for an answer that arrives during
// static destruction.
BiometricAuthManager& BiometricAuthManager::shared() {
    static auto* manager = new std::shared_ptr<BiometricAuthManager>(new BiometricAuthManager());
    return **manager;
}

BiometricAvailability BiometricAuthManager::canUseBiometricAuthentication() {
    const auto auth = BiometricAuth::shared();
    const BiometricAuth::Availability answer =
        auth ? auth->canEvaluate(BiometricAuth::Policy::biometrics) : BiometricAuth::Availability{};
    if (answer.canEvaluate) {
        // Written on success alone, which is what gives the stored note its meaning in the
        // biometryNotAvailable case below.
        recordBiometricInitState(true);
        return BiometricAvailability::available;
    }
    Log::info("指纹权限 -> 获取失败");
    // A failure without a code counts as unknown and ends as unsupported.
    switch (biometricError(answer.errorCode).value_or(BiometricError::unknown)) {
    case BiometricError::systemCancel:
        return BiometricAvailability::systemCancel;
    case BiometricError::biometryNotEnrolled:
        return BiometricAvailability::notSet;
    case BiometricError::biometryLockout:
        return BiometricAvailability::cooldown;
    // One system code covers two situations, and the stored note separates them. If an earlier
    // check succeeded, the sensor exists and the result is denied; with no such note the same code
    // gives unsupported.
    case BiometricError::biometryNotAvailable: {
        const auto preferences = Preferences::standard();
        if (preferences && preferences->string(biometricInitKey) == supportStateKey)
            return BiometricAvailability::denied;
        Log::info("指纹权限 -> biometryNotAvailable 获取失败 " + errorText(answer.errorCode));
        return BiometricAvailability::unsupported;
    }
    default:
        Log::info("指纹权限 -> 未知情况，获取失败 " + errorText(answer.errorCode));
        return BiometricAvailability::unsupported;
    }
}

void BiometricAuthManager::recordBiometricInitState(bool supported) {
    const auto preferences = Preferences::standard();
    // A stored value of either kind blocks the write, so a sensor that worked once keeps its note
    // when later checks fail.
    if (!preferences || preferences->string(biometricInitKey))
        return;
    preferences->set(biometricInitKey, PreferenceValue(supported ? supportStateKey : unsupportStateKey));
}

void BiometricAuthManager::requestAuthenticateWithBiometrics(const std::string& clientID, int type,
                                                             Completion completion) {
    // The key numbers do not follow the type: 0 takes touch1, 1 takes touch3 and 2 takes touch2.
    const char* reason = type == 0 ? "Unlock.touch1" : type == 1 ? "Unlock.touch3" : "Unlock.touch2";
    Log::debug("解锁需求：指纹测试 -- 发起验证");
    evaluate(BiometricAuth::Policy::biometrics, clientID, LocalizedTable::text(reason), kBiometricSuccessDelay, true,
             "解锁需求：指纹测试 -- 验证失败 ", std::move(completion));
}

// Passes false for cancelAsUserCancel, so a cancel by the system reaches the completion as
// systemCancel, unlike in the biometric request.
void BiometricAuthManager::requestAuthenticateWithPassCode(const std::string& clientID, Completion completion) {
    evaluate(BiometricAuth::Policy::deviceOwner, clientID, LocalizedTable::text("Unlock.touch5"), kPassCodeSuccessDelay,
             false, "requestAuthenticateWithPassCode 验证失败 ", std::move(completion));
}

void BiometricAuthManager::requestPassCodeAfterSystemCancel(const std::string& clientID, Completion completion) {
    evaluate(BiometricAuth::Policy::deviceOwner, clientID, LocalizedTable::text("Unlock.getAuthenticate"),
             kPassCodeSuccessDelay, false, "requestPassCodeAfterSystemCancel 验证失败 ", std::move(completion));
}

// Shared path of the requests. It returns once the prompt is started; the result comes later
// through completion, which may be empty.
void BiometricAuthManager::evaluate(BiometricAuth::Policy policy, const std::string& clientID,
                                    const std::string& reason, double successDelay, bool cancelAsUserCancel,
                                    std::string operation, Completion completion) {
    std::weak_ptr<BiometricAuthManager> weak = weak_from_this();
    // The reply has to be built before the prompt exists, so both share this cell, which is filled
    // once the prompt has been started. The reply compares it with the filed prompt to recognise
    // its own entry.
    auto prompt = std::make_shared<std::shared_ptr<BiometricAuth::Prompt>>();
    const bool biometric = policy == BiometricAuth::Policy::biometrics;
    // Answers arrive on any thread: everything after them runs on the main queue.
    BiometricAuth::Reply reply = [weak, prompt, clientID, successDelay, cancelAsUserCancel, biometric,
                                  operation = std::move(operation),
                                  completion = std::move(completion)](bool success, std::optional<int> code) {
        if (biometric)
            Log::debug(std::string("解锁需求：指纹测试 -- 进行验证 -- 是否成功 ") + (success ? "true" : "false"));
        DispatchQueue::main().async([weak, prompt, clientID] {
            auto self = weak.lock();
            if (!self)
                return;
            // A newer prompt of the same client keeps its place.
            auto found = self->verifingContext_.find(clientID);
            if (found != self->verifingContext_.end() && found->second == *prompt)
                self->verifingContext_.erase(found);
        });
        // Queued apart from the removal above, so the client's entry is gone well before the
        // completion runs and the completion may start a new prompt.
        DispatchQueue::main().asyncAfter(
            success ? successDelay : kFailureDelay, [weak, success, code, cancelAsUserCancel, operation, completion] {
                std::optional<BiometricError> error = weak.lock() ? biometricError(code) : std::nullopt;
                // Must come before the logging and the completion, so that both see the same,
                // already converted error.
                if (cancelAsUserCancel && error == BiometricError::systemCancel)
                    error = BiometricError::userCancel;
                if (error)
                    Log::error(operation + std::string(failureText(*error)));
                if (completion)
                    completion(success, error);
            });
    };
    const auto auth = BiometricAuth::shared();
    // The answer is queued instead of given in place, so a caller on the main queue gets its
    // completion after this method has returned, as with a real prompt. Nothing is filed for the
    // client.
    if (!auth) {
        // No check on this computer at all: the prompt ends as one that is not available.
        DispatchQueue::main().async([reply = std::move(reply)] { reply(false, BiometricAuth::biometryNotAvailable); });
        return;
    }
    *prompt = auth->evaluate(policy, reason, std::move(reply));
    // Filing keeps the prompt referenced while it waits. A second request of the same client
    // replaces the first one's entry.
    verifingContext_[clientID] = *prompt;
}

void BiometricAuthManager::cancel(const std::string& clientID) {
    verifingContext_.erase(clientID);
}
