#pragma once

#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Storage/Network/HTTPRequest.h"

// A request plug-in: adjusts each request before it is sent and watches each result before the requester sees
// it. Plug-ins hold no state of their own.
class APIPlugin {
public:
    virtual ~APIPlugin() = default;

    // Gets the request as built (or as the previous plug-in left it) and returns the one to send.
    [[nodiscard]] virtual HTTPRequest amendRequest(HTTPRequest request, const API& endpoint) const;
    virtual void inspectResult(const HTTPClient::Result& result, const API& endpoint) const;
};
