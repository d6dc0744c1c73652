#pragma once

#include "MorvithSDK/Request.h"

#include <string>

namespace Morvith {

struct MorvithRequestAPI;

// A step every upload request passes through: prepare() may change the request before it is sent, didReceive()
// sees the outcome. Plug-ins are shared between uploads and keep no state of their own.
class RequestPlugin {
public:
    virtual ~RequestPlugin() = default;

    [[nodiscard]] virtual Request prepare(Request request, const MorvithRequestAPI& target) const {
        (void)target;
        return request;
    }
    virtual void didReceive(const TransportResult& result, const MorvithRequestAPI& target) const {
        (void)result;
        (void)target;
    }
    // The name written when the plug-in list is shown.
    [[nodiscard]] virtual std::string name() const = 0;
};

// Gives every request a time-out of 15 seconds.
class RequestTimeoutPlugin final : public RequestPlugin {
public:
    static constexpr double kTimeout = 15.0;

    [[nodiscard]] Request prepare(Request request, const MorvithRequestAPI& target) const override;
    [[nodiscard]] std::string name() const override { return "RequestTimeoutPlugin"; }
};

// Writes each request's method, address, header fields and body, and each reply's body (or its failure), to
// standard output. Secrets never reach the log: the "Authorization" value and every token, password, secret or
// code a body, header or address carries are masked. JSON bodies are written pretty-printed.
class NetworkLoggerPlugin final : public RequestPlugin {
public:
    [[nodiscard]] Request prepare(Request request, const MorvithRequestAPI& target) const override;
    void didReceive(const TransportResult& result, const MorvithRequestAPI& target) const override;
    [[nodiscard]] std::string name() const override { return "NetworkLoggerPlugin"; }

    // The text written for a request and for its outcome.
    [[nodiscard]] static std::string requestLog(const Request& request);
    [[nodiscard]] static std::string responseLog(const TransportResult& result);
    // A body as logged: pretty JSON when it parses, else UTF-8 text, else empty; secrets masked either way.
    [[nodiscard]] static std::string loggedBody(const std::string& body);
};

} // namespace Morvith
