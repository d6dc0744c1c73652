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

// Writes one line per request (method and address) and per reply (status or failure) to standard output. Header
// fields and bodies are never written: they carry tokens, identifiers and signatures.
class NetworkLoggerPlugin final : public RequestPlugin {
public:
    [[nodiscard]] Request prepare(Request request, const MorvithRequestAPI& target) const override;
    void didReceive(const TransportResult& result, const MorvithRequestAPI& target) const override;
    [[nodiscard]] std::string name() const override { return "NetworkLoggerPlugin"; }
};

} // namespace Morvith
