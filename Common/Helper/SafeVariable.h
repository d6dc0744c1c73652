#pragma once

#include <mutex>

// One value behind a mutex. get() then set() is not atomic: another writer may come in between.
template <class Value>
class SafeVariable final {
public:
    explicit SafeVariable(Value value) : value_(std::move(value)) {}
    SafeVariable(const SafeVariable&) = delete;
    SafeVariable& operator=(const SafeVariable&) = delete;

    [[nodiscard]] Value get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(Value value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    Value value_;
};
