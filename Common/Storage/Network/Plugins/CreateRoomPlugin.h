#pragma once

#include "Common/Storage/Network/APIPlugin.h"

// Creating the home connection's room may take the service a while. It is asked for again after a lost link,
// often into an outage: on a new connection, so that the connect limit, not the time-out, ends a wait for a
// network that is gone, and a network that comes back is seen at the next connect.
class CreateRoomPlugin final : public APIPlugin {
public:
    static constexpr double kTimeout = 30.0;

    [[nodiscard]] HTTPRequest amendRequest(HTTPRequest request, const API& endpoint) const override;
};
