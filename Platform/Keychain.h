#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// What looking an item up found. A store that is locked or does not answer is `failed`, never `noItem`: callers
// that rewrite an item from what they read must not mistake the one for the other.
struct KeychainLookup {
    enum class Status { found, noItem, failed };
    Status status = Status::noItem;
    std::string value;
};

// Secrets of the user (generic-password items), each named by a service and an account. Only this user can read
// them back. Safe to use from any thread.
class Keychain {
public:
    virtual ~Keychain() = default;

    // The item's bytes, or nothing when there is none or it cannot be read.
    [[nodiscard]] virtual std::optional<std::string> read(const std::string& service, const std::string& account) = 0;
    // The item told apart from "no item" and "could not read". Back-ends that cannot tell those two apart keep
    // this default, which reports every absence as no item.
    [[nodiscard]] virtual KeychainLookup lookup(const std::string& service, const std::string& account);
    // Creates or replaces the item; false when it could not be stored.
    virtual bool save(const std::string& service, const std::string& account, std::string_view value) = 0;
    // True when no such item exists afterwards.
    virtual bool remove(const std::string& service, const std::string& account) = 0;

    // The keychain the program installed at launch; nothing before that.
    [[nodiscard]] static std::shared_ptr<Keychain> shared();
    static void setShared(std::shared_ptr<Keychain> keychain);
};
