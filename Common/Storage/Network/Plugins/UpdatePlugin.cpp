#include "Common/Storage/Network/Plugins/UpdatePlugin.h"

#include "Common/Common/AppInfo.h"

HTTPRequest UpdatePlugin::amendRequest(HTTPRequest request, const API& endpoint) const {
    if (endpoint.path() == "/api/v1/release/fetch/update/force")
        request.timeout = AppInfo::productLine() == ProductLineType::brenvikOversea ? kOverseaTimeout : kTimeout;
    return request;
}
