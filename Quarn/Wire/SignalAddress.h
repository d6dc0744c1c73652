#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarn::wire {

// "host:port", "[v6 host]:port", each with an optional "scheme://" before and an optional "/path" after.
struct SignalAddress {
    std::string host;
    uint16_t port = 0;

    [[nodiscard]] static std::optional<SignalAddress> parse(std::string_view text);
};

} // namespace quarn::wire
