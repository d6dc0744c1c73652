#pragma once

#include "Common/Storage/Network/HTTPRequest.h"
#include "Common/Storage/Network/HTTPResponse.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

// HTTPS client on one libcurl multi handle driven by a worker thread of its own. Connections are kept alive and
// reused between requests to the same host. Certificates and host names are always checked, against the system
// store plus an optional extra CA file. Time-outs run on the dispatch clock; results are delivered on the queue
// the caller names. Every HTTP status is a reply: the client neither validates statuses nor retries.
class HTTPClient final {
public:
    static constexpr double kDefaultTimeout = 60.0;
    static constexpr size_t kMaxResponseBytes = size_t(64) * 1024 * 1024;

    struct Options {
        double defaultTimeout = kDefaultTimeout;
        // PEM file trusted in addition to the system store.
        std::optional<std::string> extraCAFile;
        size_t maxResponseBytes = kMaxResponseBytes;
    };

    using Result = std::variant<HTTPResponse, Error>;
    using Completion = std::function<void(const Result&)>;

    HTTPClient();
    explicit HTTPClient(Options options);
    // Stops the worker; requests still running complete with a cancellation.
    ~HTTPClient();
    HTTPClient(const HTTPClient&) = delete;
    HTTPClient& operator=(const HTTPClient&) = delete;

    // Starts the request at once. The completion runs exactly once, on the queue, never inside this call.
    uint64_t start(HTTPRequest request, Completion completion, DispatchQueue& queue = DispatchQueue::main());
    // Completes a running request with HTTPClientError::cancelled; unknown or finished ids are ignored.
    void cancel(uint64_t id);

    [[nodiscard]] Promise<HTTPResponse> send(HTTPRequest request, DispatchQueue& queue = DispatchQueue::main());

    [[nodiscard]] const Options& options() const;

private:
    struct Impl;
    struct Transfer;
    std::shared_ptr<Impl> impl_;
};
