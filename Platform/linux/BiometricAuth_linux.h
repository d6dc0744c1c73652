#pragma once

#include "Platform/BiometricAuth.h"

// No finger reader is offered here: the check reports that biometrics are not available, and a prompt ends at once
// with that error.
class LinuxBiometricAuth final : public BiometricAuth {
public:
    [[nodiscard]] Availability canEvaluate(Policy policy) override;
    [[nodiscard]] std::shared_ptr<Prompt> evaluate(Policy policy, const std::string& reason, Reply reply) override;
};
