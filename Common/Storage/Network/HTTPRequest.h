#pragma once

#include "Common/Storage/Network/HTTPMethod.h"

#include <map>
#include <optional>
#include <string>

// One request as the HTTP client sends it. Header names are case-sensitive keys; the map keeps no order of its
// own that anybody may rely on.
struct HTTPRequest {
    HTTPMethod method = HTTPMethod::get;
    std::string url;
    std::map<std::string, std::string> headers;
    // Absent: the request carries no body at all; present and empty is an empty body.
    std::optional<std::string> body;
    // Seconds; absent takes the client's default.
    std::optional<double> timeout;
    // Plain http as well as https: only for fetches that carry nothing private, such as pictures.
    bool allowsPlainHTTP = false;
    // A body beyond this many bytes stops the transfer; absent takes the client's limit.
    std::optional<size_t> maxResponseBytes;
    // A window waits for the answer: the request goes out first after a connection made ahead
    // (HTTPClient::prepareConnection), and the client's other requests made meanwhile wait until it has gone out.
    bool awaited = false;
    // Sent on a new connection, never on a kept-alive one: one left idle may have died in silence with the
    // network (a firewall that drops everything loses the service's close), and a request written into it waits
    // out its whole time-out. A new one is bound by the connect limit, and its connect sees the network's return.
    bool freshConnection = false;
};
