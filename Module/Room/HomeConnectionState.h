#pragma once

#include <string_view>

// The state of the home page's own signalling connection.
enum class HomeConnectionState {
    normal,
    connecting,
    error,
};

[[nodiscard]] constexpr std::string_view stateName(HomeConnectionState state) {
    switch (state) {
    case HomeConnectionState::normal:
        return "normal";
    case HomeConnectionState::connecting:
        return "connecting";
    case HomeConnectionState::error:
        return "error";
    }
    return "normal";
}
