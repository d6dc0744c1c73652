/*
 * Serves a secret from memory and turns to the keychain only while nothing has been loaded. The
 * box has two layers: the outer optional says whether the keychain was asked, the inner one
 * whether it held a value.
 */
#include "Common/Storage/SecretUserDefault.h"

#include "Common/Common/AppInfo.h"
#include "Common/Helper/ReadWriteLock.h"
#include "Common/Log/Log.h"
#include "Platform/Keychain.h"

SecretUserDefault::SecretUserDefault(std::string key)
    : key_(std::move(key)), cache_(std::make_shared<UserDefaultCacheBox<std::optional<std::string>>>()) {}

std::optional<std::string> SecretUserDefault::get() const {
    {
        auto shared = ReadWriteLock::read();
        if (cache_->wrappedValue)
            return *cache_->wrappedValue;
    }
    // The shared lock is released by now, so another thread may have filled the box;
    // getWhileLocked checks again.
    auto exclusive = ReadWriteLock::write();
    return getWhileLocked();
}

std::optional<std::string> SecretUserDefault::getWhileLocked() const {
    if (cache_->wrappedValue)
        return *cache_->wrappedValue;
    auto keychain = Keychain::shared();
    // Nothing is cached here, so the next read tries the keychain again.
    if (!keychain)
        return std::nullopt;
    // Only this process writes the item, so "none stored" is kept too: the keychain is not asked on every read
    // while signed out.
    cache_->wrappedValue.emplace(keychain->read(AppInfo::bundleIdentifier(), key_));
    return *cache_->wrappedValue;
}

void SecretUserDefault::set(std::optional<std::string> value) {
    auto exclusive = ReadWriteLock::write();
    // Filled before the keychain is tried, so get returns the new value even when storing fails.
    cache_->wrappedValue.emplace(value);
    auto keychain = Keychain::shared();
    const bool stored = keychain && (value ? keychain->save(AppInfo::bundleIdentifier(), key_, *value)
                                           : keychain->remove(AppInfo::bundleIdentifier(), key_));
    if (!stored)
        Log::error("The keychain item " + key_ + " could not be " + (value ? "stored" : "removed") +
                   "; the value is kept in memory only");
}
