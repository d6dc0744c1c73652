#pragma once

#include "Bridge/StreamerDelegate.h"
#include "Common/ControllerRoom/ControllerConnectRoomDelegate.h"

#include <memory>

// An object registered with a room: both weak references point to it. A box whose object has gone is skipped.
struct ControllerConnectRoomDelegateBox {
    std::weak_ptr<StreamerDelegate> delegate;
    std::weak_ptr<ControllerConnectRoomDelegate> roomManagerDelegate;
    bool delegateConnectFlag = true;
};
