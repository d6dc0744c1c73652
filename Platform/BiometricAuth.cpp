#include "Platform/BiometricAuth.h"
#include "Platform/SharedInstance.h"

std::shared_ptr<BiometricAuth> BiometricAuth::shared() {
    return SharedInstance<BiometricAuth>::get();
}

void BiometricAuth::setShared(std::shared_ptr<BiometricAuth> auth) {
    SharedInstance<BiometricAuth>::set(std::move(auth));
}
