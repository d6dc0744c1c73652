#pragma once

#include "Platform/Keychain.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

// In-memory keychain for tests; failWrites makes saves and removals refuse, failReads makes lookups fail as a
// locked store does.
class FakeKeychain final : public Keychain {
public:
    std::optional<std::string> read(const std::string& service, const std::string& account) override {
        std::lock_guard lock(mutex_);
        ++reads;
        if (failReads)
            return std::nullopt;
        auto it = items_.find({service, account});
        return it == items_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    KeychainLookup lookup(const std::string& service, const std::string& account) override {
        if (failReads) {
            std::lock_guard lock(mutex_);
            ++reads;
            return {KeychainLookup::Status::failed, {}};
        }
        return Keychain::lookup(service, account);
    }
    bool save(const std::string& service, const std::string& account, std::string_view value) override {
        std::lock_guard lock(mutex_);
        if (failWrites)
            return false;
        ++writes;
        items_[{service, account}] = std::string(value);
        return true;
    }
    bool remove(const std::string& service, const std::string& account) override {
        std::lock_guard lock(mutex_);
        if (failWrites)
            return false;
        items_.erase({service, account});
        return true;
    }

    [[nodiscard]] size_t count() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

    bool failWrites = false;
    bool failReads = false;
    int reads = 0;
    int writes = 0;

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> items_;
};
