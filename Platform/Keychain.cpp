/*
 * Supplies the default lookup on top of read, and reaches the process-wide keychain through
 * SharedInstance.
 */
#include "Platform/Keychain.h"
#include "Platform/SharedInstance.h"

KeychainLookup Keychain::lookup(const std::string& service, const std::string& account) {
    auto value = read(service, account);
    // An item holding an empty string still counts as found.
    if (!value)
        return {KeychainLookup::Status::noItem, {}};
    return {KeychainLookup::Status::found, std::move(*value)};
}

std::shared_ptr<Keychain> Keychain::shared() {
    return SharedInstance<Keychain>::get();
}

void Keychain::setShared(std::shared_ptr<Keychain> keychain) {
    SharedInstance<Keychain>::set(std::move(keychain));
}
