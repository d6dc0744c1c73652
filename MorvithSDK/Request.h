#pragma once

#include "Platform/Error.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

class DispatchQueue;

namespace Morvith {

// One upload request as the plug-ins see it and the transport sends it.
struct Request {
    std::string method = "POST";
    std::string url;
    // The path of the endpoint as sent, for plug-ins that sign it.
    std::string path;
    std::map<std::string, std::string> headers;
    std::string body;
    // Seconds; absent takes the transport's default.
    std::optional<double> timeout;
};

// A reply of any status.
struct Response {
    int statusCode = 0;
    std::string body;
};

// A reply, or the transport failure that kept one from arriving (no connection, time-out, a request that could
// not be prepared).
using TransportResult = std::variant<Response, Error>;

// Sends requests. The completion runs exactly once, on the queue given, never inside send().
class Transport {
public:
    using Completion = std::function<void(const TransportResult&)>;

    virtual ~Transport() = default;
    virtual void send(Request request, DispatchQueue& queue, Completion completion) = 0;
};

} // namespace Morvith
