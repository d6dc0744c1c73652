#pragma once

#include "Common/Storage/Network/APIPlugin.h"

// Creating the home connection's room may take the service a while.
class CreateRoomPlugin final : public APIPlugin {
public:
    static constexpr double kTimeout = 30.0;

    [[nodiscard]] HTTPRequest amendRequest(HTTPRequest request, const API& endpoint) const override;
};
