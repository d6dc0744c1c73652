#pragma once

// The payload of a push kind that carries nothing the program reads.
struct RoomPushMessageData {
    friend bool operator==(const RoomPushMessageData&, const RoomPushMessageData&) = default;
};
