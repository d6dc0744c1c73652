#include "Platform/BiometricAuth.h"

#include <mutex>

namespace {

std::mutex& sharedMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::shared_ptr<BiometricAuth>& installed() {
    static auto* auth = new std::shared_ptr<BiometricAuth>();
    return *auth;
}

} // namespace

std::shared_ptr<BiometricAuth> BiometricAuth::shared() {
    std::lock_guard lock(sharedMutex());
    return installed();
}

void BiometricAuth::setShared(std::shared_ptr<BiometricAuth> auth) {
    std::lock_guard lock(sharedMutex());
    installed() = std::move(auth);
}
