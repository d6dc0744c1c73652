#pragma once

#include <cstdint>
#include <string>

// The engine's state enumerations and frame geometry as the rest of the program sees them. They live in their own
// namespace because the engine's C header declares the same names at global scope, and only the bridge includes it.
namespace streamer {

enum class ConnectionControllerRoomState : int64_t {
    logOut = 0,
    loggingIn = 1,
    loggedIn = 2,
    kickOut = 3,
    unknown = 4,
};

enum class ConnectionControlledRoomState : int64_t {
    lost = 0,
    creating = 1,
    created = 2,
    kickOut = 3,
    unknown = 4,
};

enum class ConnectionPeerConnectionState : int64_t {
    disconnected = 0,
    connecting = 1,
    offer = 2,
    answer = 3,
    exchangeCandidate = 4,
    connected = 5,
    error = 6,
};

// The part of a frame that carries picture.
struct ViewPortModel {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    float width_offset = 0;
    float height_offset = 0;

    friend bool operator==(const ViewPortModel&, const ViewPortModel&) = default;
};

// The value's name ("ConnectionControllerRoomLoggedIn" …), or "unknow: N" for a value outside the enumeration.
[[nodiscard]] std::string stateName(ConnectionControllerRoomState state);
[[nodiscard]] std::string stateName(ConnectionControlledRoomState state);
[[nodiscard]] std::string stateName(ConnectionPeerConnectionState state);

} // namespace streamer
