#pragma once

#include "Platform/Error.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

class DispatchQueue;

namespace Pindle {

// One request of the network client as the transport sends it.
struct Request {
    std::string method = "POST";
    std::string url;
    std::map<std::string, std::string> headers;
    // Absent: no body at all.
    std::optional<std::string> body;
    double timeout = 60.0;
};

// An HTTP reply of any status.
struct Response {
    int statusCode = 0;
    std::string body;
};

// A reply, or the failure that kept one from arriving.
using TransportResult = std::variant<Response, Error>;

// Sends the library's requests. The completion runs exactly once, on the queue given, never inside send().
class Transport {
public:
    using Completion = std::function<void(const TransportResult&)>;

    virtual ~Transport() = default;
    virtual void send(Request request, DispatchQueue& queue, Completion completion) = 0;
};

} // namespace Pindle
