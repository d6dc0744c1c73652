#pragma once

#include "Common/Storage/Network/APIPlugin.h"

// The forced-update check must not hold up the launch: it gets a short time-out.
class UpdatePlugin final : public APIPlugin {
public:
    static constexpr double kTimeout = 1.0;
    static constexpr double kOverseaTimeout = 2.0;

    [[nodiscard]] HTTPRequest amendRequest(HTTPRequest request, const API& endpoint) const override;
};
