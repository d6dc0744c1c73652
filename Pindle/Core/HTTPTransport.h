#pragma once

#include "Pindle/Core/Transport.h"

#include <memory>

class HTTPClient;

namespace Pindle {

// Sends the library's requests over HTTPS with the program's HTTP client: the system's trust store plus the
// program's extra CA file, when one is configured.
class HTTPTransport final : public Transport {
public:
    HTTPTransport();
    explicit HTTPTransport(std::shared_ptr<HTTPClient> client);

    void send(Request request, DispatchQueue& queue, Completion completion) override;

    [[nodiscard]] const std::shared_ptr<HTTPClient>& client() const { return client_; }

private:
    std::shared_ptr<HTTPClient> client_;
};

} // namespace Pindle
