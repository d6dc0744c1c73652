#pragma once

// The kind of a connection room: the user's own device, or a device reached by remote assistance.
enum class ControllerConnectRoomType {
    control = 0,
    assist = 1,
};
