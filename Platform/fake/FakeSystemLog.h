#pragma once

#include "Platform/SystemLog.h"

#include <mutex>
#include <string>
#include <vector>

// Keeps what would have gone to the system log.
class FakeSystemLog final : public SystemLog {
public:
    struct Entry {
        Severity severity;
        std::string message;
    };

    void write(Severity severity, std::string_view message) override {
        std::lock_guard lock(mutex_);
        entries_.push_back({severity, std::string(message)});
    }

    [[nodiscard]] std::vector<Entry> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

    [[nodiscard]] std::vector<std::string> messages() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> result;
        for (const auto& entry : entries_)
            result.push_back(entry.message);
        return result;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};
