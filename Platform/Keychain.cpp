#include "Platform/Keychain.h"

#include <mutex>

namespace {

std::mutex& sharedMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::shared_ptr<Keychain>& installed() {
    static auto* keychain = new std::shared_ptr<Keychain>();
    return *keychain;
}

} // namespace

KeychainLookup Keychain::lookup(const std::string& service, const std::string& account) {
    auto value = read(service, account);
    if (!value)
        return {KeychainLookup::Status::noItem, {}};
    return {KeychainLookup::Status::found, std::move(*value)};
}

std::shared_ptr<Keychain> Keychain::shared() {
    std::lock_guard lock(sharedMutex());
    return installed();
}

void Keychain::setShared(std::shared_ptr<Keychain> keychain) {
    std::lock_guard lock(sharedMutex());
    installed() = std::move(keychain);
}
