#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

// A dictionary shared between the main thread and the engine's callback threads. Lookups run side by side; a
// write runs alone and is visible to every lookup that starts after it.
template <class Key, class Value> class ThreadSafeMutableDictionary final {
public:
    using Map = std::unordered_map<Key, Value>;

    ThreadSafeMutableDictionary() = default;
    ThreadSafeMutableDictionary(const ThreadSafeMutableDictionary&) = delete;
    ThreadSafeMutableDictionary& operator=(const ThreadSafeMutableDictionary&) = delete;

    [[nodiscard]] std::optional<Value> objectForKey(const Key& key) const {
        std::shared_lock lock(mutex_);
        auto found = dictionary_.find(key);
        return found == dictionary_.end() ? std::nullopt : std::optional<Value>(found->second);
    }
    [[nodiscard]] std::vector<Key> allKeys() const {
        std::shared_lock lock(mutex_);
        std::vector<Key> keys;
        keys.reserve(dictionary_.size());
        for (const auto& entry : dictionary_)
            keys.push_back(entry.first);
        return keys;
    }
    [[nodiscard]] std::vector<Value> allValues() const {
        std::shared_lock lock(mutex_);
        std::vector<Value> values;
        values.reserve(dictionary_.size());
        for (const auto& entry : dictionary_)
            values.push_back(entry.second);
        return values;
    }
    void setObject(Value value, const Key& key) {
        std::unique_lock lock(mutex_);
        dictionary_.insert_or_assign(key, std::move(value));
    }
    void removeObjectForKey(const Key& key) {
        std::unique_lock lock(mutex_);
        dictionary_.erase(key);
    }
    void removeAllObjects() {
        std::unique_lock lock(mutex_);
        dictionary_.clear();
    }

    // Runs the body alone, with the dictionary to change: no lookup sees the state before the body has finished.
    // The body must not call back into this dictionary.
    template <class F> auto exclusively(F&& body) {
        std::unique_lock lock(mutex_);
        return body(dictionary_);
    }

private:
    mutable std::shared_mutex mutex_;
    Map dictionary_;
};
