#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Morvith {

// The error an event reports; code 0 and "ok" when there is none.
struct EventError {
    std::int64_t code = 0;
    std::string message;
    std::optional<std::map<std::string, std::string>> details;

    friend bool operator==(const EventError&, const EventError&) = default;
};

} // namespace Morvith
