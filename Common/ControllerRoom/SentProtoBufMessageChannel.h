#pragma once

#include <string_view>

// The engine channel of a session message: where an outgoing one is sent, or where a received one arrived.
enum class SentProtoBufMessageChannel {
    control = 0,
    text = 1,
    file = 2,
};

// "control", "text" or "file".
[[nodiscard]] constexpr std::string_view channelName(SentProtoBufMessageChannel channel) {
    switch (channel) {
    case SentProtoBufMessageChannel::control:
        return "control";
    case SentProtoBufMessageChannel::text:
        return "text";
    case SentProtoBufMessageChannel::file:
        return "file";
    }
    return "control";
}
