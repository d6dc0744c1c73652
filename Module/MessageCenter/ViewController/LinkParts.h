#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The parts of a link as a hosted page hands it over: scheme, host, path and query items, percent escapes of
// the query decoded.
struct LinkParts {
    std::optional<std::string> scheme;
    // Absent without an authority ("scheme:path"); empty for "scheme:///path".
    std::optional<std::string> host;
    std::string path;
    // Items in order: one with a value sets its name, one without removes it. Empty when an escape is broken.
    std::map<std::string, std::string> query;

    [[nodiscard]] static LinkParts parse(std::string_view link);
};
