#pragma once

// The operations of UserDefault. Include only where a UserDefault is instantiated (it brings in the JSON coding).

#include "Common/Helper/ReadWriteLock.h"
#include "Common/Log/Log.h"
#include "Common/Storage/SettingPlainForm.h"
#include "Common/Storage/UserDefault.h"
#include "Common/Storage/UserDefaultsManager.h"
#include "Common/Tools/JsonCodable.h"

#include <span>
#include <type_traits>

template <class T> T UserDefault<T>::get() const {
    {
        auto shared = ReadWriteLock::read();
        if (cache_->wrappedValue)
            return *cache_->wrappedValue;
    }
    // Filling the cache needs the lock exclusively; a shared lock cannot be upgraded, so the check is repeated.
    auto exclusive = ReadWriteLock::write();
    return getWhileLocked();
}

template <class T> T UserDefault<T>::getWhileLocked() const {
    if (!cache_->wrappedValue)
        fillWhileLocked();
    // The default is never cached, so a later read looks at the store again.
    return cache_->wrappedValue ? *cache_->wrappedValue : defaultValue_;
}

template <class T> void UserDefault<T>::fillWhileLocked() const {
    auto stored = UserDefaultsManager::valueWhileLocked(key_, level_);
    if (!stored)
        return;
    if (const auto* bytes = stored->data()) {
        auto decoded = json::decode<T>(std::span<const std::uint8_t>(*bytes));
        if (decoded)
            cache_->wrappedValue.emplace(std::move(decoded.value()));
        return;
    }
    if (auto plain = SettingPlainForm::take<T>(*stored))
        cache_->wrappedValue.emplace(std::move(*plain));
}

template <class T> void UserDefault<T>::set(T value) {
    auto exclusive = ReadWriteLock::write();
    // emplace: for an optional value type, "loaded with nothing" must not read as "not loaded".
    cache_->wrappedValue.emplace(value);
    if constexpr (SettingPlainForm::detail::IsOptional<T>::value) {
        if (!value) {
            UserDefaultsManager::removeValueWhileLocked(key_, level_);
            return;
        }
    }
    auto text = json::encode(value);
    if (text) {
        const std::string& json = text.value();
        UserDefaultsManager::setWhileLocked(PreferenceValue(PreferenceValue::Data(json.begin(), json.end())), key_,
                                            level_);
        return;
    }
    if (auto plain = SettingPlainForm::make(value)) {
        UserDefaultsManager::setWhileLocked(std::move(*plain), key_, level_);
        return;
    }
    // A record holding a value JSON cannot carry has no other stored form: keep it in memory only.
    Log::error("The setting " + key_ + " could not be stored: " + text.error().description());
}

template <class T> void UserDefault<T>::resetUserCache() {
    if (level_ == StorageLevel::global)
        return;
    auto exclusive = ReadWriteLock::write();
    cache_->wrappedValue.reset();
}
