#include "Platform/linux/BiometricAuth_linux.h"

#include "Platform/DispatchQueue.h"

BiometricAuth::Availability LinuxBiometricAuth::canEvaluate(Policy) {
    return {false, biometryNotAvailable};
}

std::shared_ptr<BiometricAuth::Prompt> LinuxBiometricAuth::evaluate(Policy, const std::string&, Reply reply) {
    // The answer never comes before the caller has its prompt.
    DispatchQueue::main().async([reply = std::move(reply)] {
        if (reply)
            reply(false, biometryNotAvailable);
    });
    return std::make_shared<Prompt>();
}
