#pragma once

#include <cstdint>
#include <string_view>

// Each level is one bit; the configured level is a mask of them.
enum class LogLevel : uint32_t {
    error = 1,
    warning = 2,
    info = 4,
    debug = 8,
    verbose = 16,
};

// The word a file line shows for a level flag; empty for a value that is no level.
[[nodiscard]] constexpr std::string_view levelWord(uint32_t flag) {
    switch (flag) {
    case 1:
        return "error";
    case 2:
        return "warning";
    case 4:
        return "info";
    case 8:
        return "debug";
    case 16:
        return "verbose";
    default:
        return {};
    }
}
