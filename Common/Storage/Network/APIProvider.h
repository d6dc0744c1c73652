#pragma once

#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIPlugin.h"
#include "Common/Storage/Network/HTTPClient.h"

#include <functional>
#include <memory>
#include <vector>

// The one HTTP client of the endpoint table with its plug-ins. Requests are built from a case, adjusted by every
// plug-in in order, and sent; when the result arrives every plug-in sees it, in order, on the completion queue
// before the completion runs. No stubbed replies, no merging of identical requests, no status validation.
class APIProvider final {
public:
    using Completion = std::function<void(const HTTPClient::Result&)>;

    // Made on first use, kept for the life of the process: the environment's CA file, the client's default
    // time-out, and the plug-ins LogPlugin, UpdatePlugin, SignPlugin, CreateRoomPlugin in that order.
    [[nodiscard]] static APIProvider& shared();
    [[nodiscard]] static std::vector<std::shared_ptr<const APIPlugin>> defaultPlugins();

    APIProvider(std::shared_ptr<HTTPClient> client, std::vector<std::shared_ptr<const APIPlugin>> plugins);

    // The request of a case before any plug-in: URL, method, parameters and the common headers.
    [[nodiscard]] static HTTPRequest buildRequest(const API& target);
    // The request as it will be sent.
    [[nodiscard]] HTTPRequest prepare(const API& target) const;
    void request(const API& target, DispatchQueue& queue, Completion completion) const;
    // The program's HTTP client, for requests that are not cases of the table (the sign-in provider's).
    [[nodiscard]] const std::shared_ptr<HTTPClient>& client() const { return client_; }

    // The program hands its one client over at start, before the first request.
    void setClient(std::shared_ptr<HTTPClient> client) { client_ = std::move(client); }

private:
    std::shared_ptr<HTTPClient> client_;
    std::vector<std::shared_ptr<const APIPlugin>> plugins_;
};
