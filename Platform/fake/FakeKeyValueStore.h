#pragma once

#include "Platform/KeyValueStore.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

// In-memory key-value store for tests; failWrites makes every write refuse.
class FakeKeyValueStore final : public KeyValueStore {
public:
    std::optional<std::string> data(std::string_view key) const override {
        std::lock_guard lock(mutex_);
        auto it = values_.find(std::string(key));
        return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool setData(std::string_view key, std::string_view value) override {
        std::lock_guard lock(mutex_);
        if (failWrites)
            return false;
        values_[std::string(key)] = std::string(value);
        ++writes;
        return true;
    }
    bool removeValue(std::string_view key) override {
        std::lock_guard lock(mutex_);
        if (failWrites)
            return false;
        values_.erase(std::string(key));
        return true;
    }
    std::vector<std::string> allKeys() const override {
        std::lock_guard lock(mutex_);
        std::vector<std::string> keys;
        for (const auto& entry : values_)
            keys.push_back(entry.first);
        return keys;
    }

    bool failWrites = false;
    int writes = 0;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
};

// Hands out one FakeKeyValueStore per id; ids in `unopenable` cannot be opened.
class FakeKeyValueStores final {
public:
    std::shared_ptr<KeyValueStore> open(const std::string& id) {
        std::lock_guard lock(mutex_);
        ++opens;
        if (unopenable.count(id))
            return nullptr;
        auto& store = stores_[id];
        if (!store)
            store = std::make_shared<FakeKeyValueStore>();
        return store;
    }
    // The store with this id, created when missing (for inspecting and seeding in tests).
    std::shared_ptr<FakeKeyValueStore> store(const std::string& id) {
        std::lock_guard lock(mutex_);
        auto& store = stores_[id];
        if (!store)
            store = std::make_shared<FakeKeyValueStore>();
        return store;
    }
    [[nodiscard]] bool has(const std::string& id) const {
        std::lock_guard lock(mutex_);
        return stores_.count(id) > 0;
    }
    KeyValueStore::Opener opener() {
        return [this](const std::string& id) { return open(id); };
    }

    std::set<std::string> unopenable;
    int opens = 0;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<FakeKeyValueStore>> stores_;
};
