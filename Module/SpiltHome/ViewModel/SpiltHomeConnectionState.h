#pragma once

#include <string_view>

// The home window's own signalling room: `normal` once the room is created.
enum class SpiltHomeConnectionState {
    normal = 0,
    connecting = 1,
    error = 2,
};

[[nodiscard]] constexpr std::string_view stateName(SpiltHomeConnectionState state) {
    switch (state) {
    case SpiltHomeConnectionState::normal:
        return "normal";
    case SpiltHomeConnectionState::connecting:
        return "connecting";
    case SpiltHomeConnectionState::error:
        return "error";
    }
    return "unknown";
}
