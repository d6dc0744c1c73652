#pragma once

#include "Common/Storage/UserDefaultCacheBox.h"
#include "Common/Storage/UserDefaultProtocol.h"

#include <memory>
#include <optional>
#include <string>

// A global text setting that is a secret: it is kept in the keychain (service: the bundle identifier, account:
// the setting's key), never in the preferences file, and never logged. It reads and writes like UserDefault.
class SecretUserDefault final : public UserDefaultProtocol {
public:
    explicit SecretUserDefault(std::string key);

    [[nodiscard]] std::optional<std::string> get() const;
    // Nothing removes the item.
    void set(std::optional<std::string> value);
    // A global setting keeps its value across sign-out.
    void resetUserCache() override {}

    [[nodiscard]] const std::string& key() const { return key_; }

private:
    std::optional<std::string> getWhileLocked() const;

    std::string key_;
    std::shared_ptr<UserDefaultCacheBox<std::optional<std::string>>> cache_;
};
