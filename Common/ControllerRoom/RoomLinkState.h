#pragma once

#include <cstdint>

// What a room is doing with its engine room, and that room's handle (0 while there is none). One value, so a
// room cannot be logging in and connecting at once, or connecting without a room.
class RoomLinkState final {
public:
    enum class Phase {
        // No login or connect runs; the handle, if any, is the engine room's, logged in or out.
        idle,
        // The service is asked for a room token; the handle is the room the token replaces, if any.
        fetchingToken,
        // The engine logs in with the token; its room-state report is awaited.
        engineLogin,
        // The peer connect was handed to the engine; its peer-state report is awaited.
        connecting,
    };

    RoomLinkState() = default;

    [[nodiscard]] static RoomLinkState idle(uint64_t handle) { return {Phase::idle, handle}; }
    [[nodiscard]] static RoomLinkState fetchingToken(uint64_t previousHandle) {
        return {Phase::fetchingToken, previousHandle};
    }
    [[nodiscard]] static RoomLinkState engineLogin(uint64_t handle) { return {Phase::engineLogin, handle}; }
    [[nodiscard]] static RoomLinkState connecting(uint64_t handle) { return {Phase::connecting, handle}; }

    [[nodiscard]] Phase phase() const { return phase_; }
    [[nodiscard]] uint64_t handle() const { return handle_; }
    [[nodiscard]] bool isLoggingIn() const { return phase_ == Phase::fetchingToken || phase_ == Phase::engineLogin; }

private:
    RoomLinkState(Phase phase, uint64_t handle) : phase_(phase), handle_(handle) {}

    Phase phase_ = Phase::idle;
    uint64_t handle_ = 0;
};
