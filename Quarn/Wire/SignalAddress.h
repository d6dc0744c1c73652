#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarn::wire {

// "host:port", "[v6 host]:port", each with an optional "scheme://" before and an optional "/path" after; or
// "unix:PATH" for a local socket, "unix:@NAME" for one in the abstract namespace.
struct SignalAddress {
    std::string host;
    uint16_t port = 0;
    // A local socket's path, '@' first for an abstract name; empty for a network address.
    std::string localPath;

    [[nodiscard]] static std::optional<SignalAddress> parse(std::string_view text);
};

} // namespace quarn::wire
