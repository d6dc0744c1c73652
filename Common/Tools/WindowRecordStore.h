#pragma once

#include <optional>
#include <string>

// Where window records are kept: data values by key in the settings store. The settings implement it; tests use
// an in-memory one.
class WindowRecordStore {
public:
    virtual ~WindowRecordStore() = default;

    // The stored bytes, or nothing when the key holds no data value.
    [[nodiscard]] virtual std::optional<std::string> data(const std::string& key) const = 0;
    // Replaces the value of the key.
    virtual void setData(const std::string& key, std::string bytes) = 0;
};
