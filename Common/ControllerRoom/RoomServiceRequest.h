#pragma once

#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/Response/JoinRoomResponse.h"
#include "Platform/Promise.h"

#include <functional>

// The service calls that hand out room tokens (join, refresh, create), answered on the main queue with the reply's
// data. They go through makeAPIRequest; tests put a stand-in of the service in its place.
class RoomServiceRequest final {
public:
    using Send = std::function<Promise<JoinRoomResponse>(const API& target)>;

    [[nodiscard]] static Promise<JoinRoomResponse> send(const API& target);
    // An empty function restores the service.
    static void replaceForTesting(Send send);
};
