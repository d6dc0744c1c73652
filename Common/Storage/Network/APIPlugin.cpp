#include "Common/Storage/Network/APIPlugin.h"

HTTPRequest APIPlugin::amendRequest(HTTPRequest request, const API&) const {
    return request;
}

void APIPlugin::inspectResult(const HTTPClient::Result&, const API&) const {}
