#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// A dictionary shared between threads. Reads run side by side and see every write made before them, from any
// thread; writes run alone.
template <class Key, class Value, class Hash = std::hash<Key>>
class SafeDictionary final {
public:
    SafeDictionary() = default;
    SafeDictionary(const SafeDictionary&) = delete;
    SafeDictionary& operator=(const SafeDictionary&) = delete;

    [[nodiscard]] size_t count() const {
        std::shared_lock lock(mutex_);
        return dictionary_.size();
    }
    [[nodiscard]] bool isEmpty() const { return count() == 0; }

    // Snapshots: later changes to the dictionary do not reach them.
    [[nodiscard]] std::unordered_set<Key, Hash> keys() const {
        std::shared_lock lock(mutex_);
        std::unordered_set<Key, Hash> result;
        for (const auto& [key, value] : dictionary_)
            result.insert(key);
        return result;
    }
    [[nodiscard]] std::vector<Value> values() const {
        std::shared_lock lock(mutex_);
        std::vector<Value> result;
        result.reserve(dictionary_.size());
        for (const auto& [key, value] : dictionary_)
            result.push_back(value);
        return result;
    }
    [[nodiscard]] std::unordered_map<Key, Value, Hash> snapshot() const {
        std::shared_lock lock(mutex_);
        return dictionary_;
    }

    [[nodiscard]] std::optional<Value> get(const Key& key) const {
        std::shared_lock lock(mutex_);
        auto it = dictionary_.find(key);
        return it == dictionary_.end() ? std::nullopt : std::optional<Value>(it->second);
    }
    // Stores the value, or removes the entry when there is none.
    void set(const Key& key, std::optional<Value> value) {
        std::unique_lock lock(mutex_);
        if (value)
            dictionary_.insert_or_assign(key, std::move(*value));
        else
            dictionary_.erase(key);
    }
    // A read, the change, then a write: another writer may come in between.
    void modify(const Key& key, const std::function<void(std::optional<Value>&)>& change) {
        auto value = get(key);
        change(value);
        set(key, std::move(value));
    }

    void removeValue(const Key& key) {
        std::unique_lock lock(mutex_);
        dictionary_.erase(key);
    }
    void removeAll() {
        std::unique_lock lock(mutex_);
        std::unordered_map<Key, Value, Hash>().swap(dictionary_);
    }

    // Walks a snapshot, so the body may read and write this dictionary; its writes do not change the walk.
    void forEach(const std::function<void(const Key&, const Value&)>& body) const {
        for (const auto& [key, value] : snapshot())
            body(key, value);
    }

private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<Key, Value, Hash> dictionary_;
};
