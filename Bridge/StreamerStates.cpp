#include "Bridge/StreamerStates.h"

#include <array>
#include <string_view>

namespace streamer {

namespace {

template <size_t N> std::string nameOf(const std::array<std::string_view, N>& names, int64_t value) {
    if (value >= 0 && static_cast<size_t>(value) < N)
        return std::string(names[static_cast<size_t>(value)]);
    // The engine's 32-bit value, as it arrived.
    return "unknow: " + std::to_string(static_cast<int32_t>(value));
}

constexpr std::array<std::string_view, 5> kControllerRoom = {
    "ConnectionControllerRoomLogOut", "ConnectionControllerRoomLoggingIn", "ConnectionControllerRoomLoggedIn",
    "ConnectionControllerRoomKickOut", "ConnectionControllerRoomUnknown"};
constexpr std::array<std::string_view, 5> kControlledRoom = {
    "ConnectionControlledRoomLost", "ConnectionControlledRoomCreating", "ConnectionControlledRoomCreated",
    "ConnectionControlledRoomKickOut", "ConnectionControlledRoomUnknown"};
constexpr std::array<std::string_view, 7> kPeer = {
    "ConnectionPeerDisconnected",  "ConnectionPeerConnecting", "ConnectionPeerOffer", "ConnectionPeerAnswer",
    "ConnectionExchangeCandidate", "ConnectionPeerConnected",  "ConnectionPeerError"};

} // namespace

std::string stateName(ConnectionControllerRoomState state) {
    return nameOf(kControllerRoom, static_cast<int64_t>(state));
}

std::string stateName(ConnectionControlledRoomState state) {
    return nameOf(kControlledRoom, static_cast<int64_t>(state));
}

std::string stateName(ConnectionPeerConnectionState state) {
    return nameOf(kPeer, static_cast<int64_t>(state));
}

} // namespace streamer
