#pragma once

#include "Common/Storage/Network/HTTPRequest.h"
#include "Common/Storage/Network/HTTPResponse.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

class HTTPClient;

namespace Dravin {

// What carries the bytes of an upload session. The program uses the HTTP client; tests put a fake in its place.
class DravinTransport {
public:
    using Result = std::variant<HTTPResponse, Error>;
    using Completion = std::function<void(const Result&)>;

    virtual ~DravinTransport() = default;
    // The completion runs exactly once, on the queue, never inside this call.
    virtual std::uint64_t start(HTTPRequest request, Completion completion, DispatchQueue& queue) = 0;
    // Ends a running request early; unknown or finished ids are ignored.
    virtual void cancel(std::uint64_t id) = 0;
};

// The transport of the program: the shared HTTPS client, trusting the development CA when one is configured.
class DravinHTTPTransport final : public DravinTransport {
public:
    DravinHTTPTransport();
    explicit DravinHTTPTransport(std::shared_ptr<HTTPClient> client);

    std::uint64_t start(HTTPRequest request, Completion completion, DispatchQueue& queue) override;
    void cancel(std::uint64_t id) override;

    [[nodiscard]] const std::shared_ptr<HTTPClient>& client() const { return client_; }

private:
    std::shared_ptr<HTTPClient> client_;
};

} // namespace Dravin
