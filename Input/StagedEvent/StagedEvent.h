#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace input {

// An input event of the source platform after parsing. Valid only when the text was recognised.
class StagedEvent {
public:
    virtual ~StagedEvent() = default;
    StagedEvent(const StagedEvent&) = delete;
    StagedEvent& operator=(const StagedEvent&) = delete;

    [[nodiscard]] int32_t platform() const { return platform_; }
    [[nodiscard]] const std::string& rawText() const { return rawText_; }
    [[nodiscard]] bool isValid() const { return valid_; }

    // Reads the raw text and fills the fields; sets the valid flag when it recognised an event.
    virtual void Parse() = 0;

protected:
    StagedEvent(int32_t platform, std::string_view text) : platform_(platform), rawText_(text) {}
    void setValid(bool valid) { valid_ = valid; }

private:
    int32_t platform_;
    std::string rawText_;
    bool valid_ = false;
};

} // namespace input
