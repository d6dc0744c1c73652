#pragma once

#include "Common/Storage/Network/HTTPRequest.h"
#include "Common/Storage/Network/HTTPResponse.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

// HTTPS client on one libcurl multi handle driven by a worker thread of its own. Connections are kept alive and
// reused between requests to the same host. Certificates and host names are always checked, against the system
// store plus an optional extra CA file. Time-outs run on the dispatch clock; results are delivered on the queue
// the caller names. Every HTTP status is a reply: the client neither validates statuses nor retries them; only a
// request that a kept-alive connection lost before any answer is sent once more (sendsAgain).
class HTTPClient final {
public:
    // A request ends as timed out after this in all, or sooner when no connection (TCP and TLS) was made within
    // the connect limit: what a desktop user waits for before the page says it failed.
    static constexpr double kDefaultTimeout = 20.0;
    static constexpr double kConnectTimeout = 10.0;
    static constexpr size_t kMaxResponseBytes = size_t(64) * 1024 * 1024;

    struct Options {
        double defaultTimeout = kDefaultTimeout;
        double connectTimeout = kConnectTimeout;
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
    // Ends the workers now, as the destructor does, for a client that lives as long as the process: requests and
    // downloads still running complete with a cancellation, and one started later completes with one at once.
    // Nothing of the client runs on a thread of its own once this returns.
    void stop();
    HTTPClient(const HTTPClient&) = delete;
    HTTPClient& operator=(const HTTPClient&) = delete;

    // Starts the request at once. The completion runs exactly once, on the queue, never inside this call.
    uint64_t start(HTTPRequest request, Completion completion, DispatchQueue& queue = DispatchQueue::main());
    // Completes a running request with HTTPClientError::cancelled; unknown or finished ids are ignored.
    void cancel(uint64_t id);

    [[nodiscard]] Promise<HTTPResponse> send(HTTPRequest request, DispatchQueue& queue = DispatchQueue::main());

    // Makes a connection (TCP and TLS) to the address's server ahead of its next awaited request
    // (HTTPRequest::awaited), sending nothing: the first use of the TLS library, the name lookup and the
    // certificate checks are then behind that request. libcurl closes a connection whose transfer stops before its
    // request and reuses no connect-only one, so the awaited request still makes its own. Until it is written, the
    // client's other requests wait, unsent, so that their handshakes do not run beside the one a window waits for;
    // they wait kHoldLimit at most, and no longer than the awaited request runs. May be called from any thread,
    // also before the main queue has a driver.
    void prepareConnection(const std::string& url);
    static constexpr double kHoldLimit = 2.0;

    [[nodiscard]] const Options& options() const;

    // How an attempt ended without an answer.
    struct FailedAttempt {
        enum class Failure { sending, receiving, other };
        HTTPMethod method = HTTPMethod::get;
        Failure failure = Failure::other;
        bool reusedConnection = false;
        bool answerStarted = false;
        bool sentAgainBefore = false;
    };
    // A service may close an idle connection just as a request goes out on it. Such a request, lost on a reused
    // connection before any byte of an answer came, is sent once more on a fresh one when the service cannot have
    // taken it whole (its sending failed) or when taking it twice does no harm (not a POST).
    [[nodiscard]] static bool sendsAgain(const FailedAttempt& attempt);

    // Downloads: the body streams into "<destination>.part", which replaces the destination once the whole body
    // has arrived with a 2xx status; any other end removes the part file. Progress and the completion run on the
    // queue, the completion exactly once and never inside download().
    struct DownloadProgress {
        std::int64_t completed = 0;
        // -1 while the size is not known.
        std::int64_t expected = -1;
        [[nodiscard]] double fraction() const { return expected > 0 ? double(completed) / double(expected) : 0.0; }
    };
    using DownloadProgressHandler = std::function<void(const DownloadProgress&)>;
    using DownloadResult = std::variant<std::filesystem::path, Error>;
    using DownloadCompletion = std::function<void(const DownloadResult&)>;
    static constexpr std::int64_t kMaxDownloadBytes = std::int64_t(4) * 1024 * 1024 * 1024;

    uint64_t download(HTTPRequest request, std::filesystem::path destination, DownloadProgressHandler progress,
                      DownloadCompletion completion, DispatchQueue& queue = DispatchQueue::main());
    // Holds the same transfer (its connection stays open) until it is resumed; unknown ids are ignored.
    void suspendDownload(uint64_t id);
    void resumeDownload(uint64_t id);
    // Completes the download with HTTPClientError::cancelled.
    void cancelDownload(uint64_t id);

private:
    struct Impl;
    struct Transfer;
    std::shared_ptr<Impl> impl_;

    struct Downloads;
    struct DownloadTransfer;
    [[nodiscard]] Downloads& downloads();
    void stopDownloads();
    std::once_flag downloadsOnce_;
    std::shared_ptr<Downloads> downloads_;
};
