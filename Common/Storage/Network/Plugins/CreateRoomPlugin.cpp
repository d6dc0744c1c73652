#include "Common/Storage/Network/Plugins/CreateRoomPlugin.h"

HTTPRequest CreateRoomPlugin::amendRequest(HTTPRequest request, const API& endpoint) const {
    if (endpoint.path() == "/api/v1/room/create") {
        request.timeout = kTimeout;
        request.freshConnection = true;
    }
    return request;
}
