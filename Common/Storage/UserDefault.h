#pragma once

#include "Common/Storage/StorageLevel.h"
#include "Common/Storage/UserDefaultCacheBox.h"
#include "Common/Storage/UserDefaultProtocol.h"

#include <memory>
#include <string>
#include <utility>

// One stored setting: its key, level and default, and an in-memory copy of its value. Values are stored as their
// JSON text; a stored value that does not decode reads as the default and is left as it is. Every setting shares
// the one settings lock, so a setting may be used from any thread.
//
// The operations are defined in UserDefault+Coding.h and instantiated in UserDefault.cpp for the value types of
// the program's settings; an owner with a value type of its own instantiates it in its own source file.
template <class T> class UserDefault final : public UserDefaultProtocol {
public:
    using Value = T;

    UserDefault(std::string key, StorageLevel level, T defaultValue)
        : key_(std::move(key)), level_(level), defaultValue_(std::move(defaultValue)),
          cache_(std::make_shared<UserDefaultCacheBox<T>>()) {}

    [[nodiscard]] T get() const;
    // Keeps the value in memory and stores it; an optional holding nothing removes the stored value.
    void set(T value);
    // Reads, lets `change` edit the value, and writes it back once (also when nothing changed).
    template <class F> void modify(F&& change) {
        T value = get();
        std::forward<F>(change)(value);
        set(std::move(value));
    }
    void resetUserCache() override;

    // For code that already holds the settings lock exclusively (the lock is not re-entrant).
    [[nodiscard]] T getWhileLocked() const;

    [[nodiscard]] const std::string& key() const { return key_; }
    [[nodiscard]] StorageLevel level() const { return level_; }
    [[nodiscard]] const T& defaultValue() const { return defaultValue_; }

private:
    void fillWhileLocked() const;

    std::string key_;
    StorageLevel level_;
    T defaultValue_;
    std::shared_ptr<UserDefaultCacheBox<T>> cache_;
};
