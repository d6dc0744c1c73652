#pragma once

#include "MorvithSDK/Request.h"

#include <memory>
#include <optional>
#include <string>

namespace Morvith {

class MorvithConfig;

// The event service's one endpoint: POST of a JSON batch to the configured address, with the configured header
// fields, read from the configuration at every request.
struct MorvithRequestAPI final {
    // The encoded batch of the upload.
    std::string eventLogs;

    // Nothing when the configured address is not an absolute http(s) URL: such a request cannot be prepared.
    [[nodiscard]] std::optional<Request> makeRequest(const MorvithConfig& config) const;
};

} // namespace Morvith
