#pragma once

#include "Bridge/StreamerDelegate.h"
#include "Common/ControllerRoom/ControllerConnectRoomDelegate.h"

#include <concepts>
#include <cstddef>
#include <memory>

// An object that wants both the engine callbacks of a room and the room's own events, or nothing.
struct RoomDelegateRef {
    RoomDelegateRef() = default;
    RoomDelegateRef(std::nullptr_t) {}
    template <class T>
    requires std::derived_from<T, StreamerDelegate> && std::derived_from<T, ControllerConnectRoomDelegate>
    RoomDelegateRef(const std::shared_ptr<T>& object) : streamer(object), room(object) {}

    explicit operator bool() const { return streamer != nullptr; }

    std::shared_ptr<StreamerDelegate> streamer;
    std::shared_ptr<ControllerConnectRoomDelegate> room;
};
