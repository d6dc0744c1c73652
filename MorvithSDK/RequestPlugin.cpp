#include "MorvithSDK/RequestPlugin.h"

#include <cstdio>
#include <string>

namespace Morvith {

Request RequestTimeoutPlugin::prepare(Request request, const MorvithRequestAPI&) const {
    request.timeout = kTimeout;
    return request;
}

Request NetworkLoggerPlugin::prepare(Request request, const MorvithRequestAPI&) const {
    const std::string line = "Request: " + request.method + " " + request.url + "\n";
    std::fputs(line.c_str(), stdout);
    return request;
}

void NetworkLoggerPlugin::didReceive(const TransportResult& result, const MorvithRequestAPI&) const {
    std::string line;
    if (const auto* response = std::get_if<Response>(&result))
        line = "Response: status " + std::to_string(response->statusCode) + "\n";
    else
        line = "Response: failed, " + std::get<Error>(result).description() + "\n";
    std::fputs(line.c_str(), stdout);
}

} // namespace Morvith
