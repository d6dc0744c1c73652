#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Secrets of the user (generic-password items), each named by a service and an account. Only this user can read
// them back. Safe to use from any thread.
class Keychain {
public:
    virtual ~Keychain() = default;

    // The item's bytes, or nothing when there is none or it cannot be read.
    [[nodiscard]] virtual std::optional<std::string> read(const std::string& service, const std::string& account) = 0;
    // Creates or replaces the item; false when it could not be stored.
    virtual bool save(const std::string& service, const std::string& account, std::string_view value) = 0;
    // True when no such item exists afterwards.
    virtual bool remove(const std::string& service, const std::string& account) = 0;

    // The keychain the program installed at launch; nothing before that.
    [[nodiscard]] static std::shared_ptr<Keychain> shared();
    static void setShared(std::shared_ptr<Keychain> keychain);
};
