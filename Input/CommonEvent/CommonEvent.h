#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace input {

// An input event in the form of the target platform, ready to be written as the text the controlled side reads.
class CommonEvent {
public:
    virtual ~CommonEvent() = default;
    CommonEvent(const CommonEvent&) = delete;
    CommonEvent& operator=(const CommonEvent&) = delete;

    [[nodiscard]] int32_t platform() const { return platform_; }
    [[nodiscard]] const std::string& action() const { return action_; }

    // The event as compact JSON with "action" first, or the empty text when there is nothing to send.
    [[nodiscard]] virtual std::string Serialize() const = 0;

protected:
    CommonEvent(int32_t platform, std::string_view action) : platform_(platform), action_(action) {}

private:
    int32_t platform_;
    std::string action_;
};

} // namespace input
