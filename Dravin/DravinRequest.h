#pragma once

#include "Dravin/DravinTaskDelegate.h"
#include "Dravin/DravinURLSession.h"
#include "Dravin/Uploadable.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Dravin {

// One upload request: the current URL task of the session (replaced by a retry) and what the session reported
// about it.
class DravinRequest : public std::enable_shared_from_this<DravinRequest> {
public:
    using CompletionHook =
        std::function<void(DravinURLSession&, const std::shared_ptr<DravinURLTask>&, const std::optional<Error>&)>;

    DravinRequest(const std::shared_ptr<DravinURLSession>& session, std::shared_ptr<DravinURLTask> task,
                  std::optional<Uploadable> uploadable, std::optional<Error> error);
    virtual ~DravinRequest() = default;
    DravinRequest(const DravinRequest&) = delete;
    DravinRequest& operator=(const DravinRequest&) = delete;

    [[nodiscard]] std::shared_ptr<DravinURLSession> session() const { return session_.lock(); }
    [[nodiscard]] std::shared_ptr<DravinURLTask> task() const;
    // Also resets the progress.
    void setTask(std::shared_ptr<DravinURLTask> task);
    // A retry's new URL task; refused (false) once the owner has cancelled, which is final for the request.
    [[nodiscard]] bool adoptRetryTask(std::shared_ptr<DravinURLTask> task);
    [[nodiscard]] bool isCancelRequested() const;
    [[nodiscard]] const std::optional<Uploadable>& uploadable() const { return uploadable_; }
    [[nodiscard]] const std::string& id() const { return id_; }

    // The request the current URL task was made with; the status and header fields of its HTTP reply.
    [[nodiscard]] std::optional<DravinURLRequest> request() const;
    [[nodiscard]] std::optional<DravinHTTPResponse> response() const;
    [[nodiscard]] static const std::vector<int>& acceptableStatusCodes();

    std::string responseData;
    std::atomic<std::uint64_t> retryCount{0};
    std::uint64_t maxRetryCount = 0;
    DravinProgress uploadProgress;
    std::optional<Error> error;
    std::optional<DravinTaskMetrics> metrics;
    CompletionHook taskDidCompleteWithError;

    virtual void resume();
    virtual void suspend();
    virtual void cancel();
    virtual void reset();

    // Reports of the session, routed here by the session delegate.
    virtual void didSendBodyData(std::int64_t bytesSent, std::int64_t totalBytesSent,
                                 std::int64_t totalBytesExpectedToSend);
    virtual void didReceiveData(const std::string& data);
    virtual void didComplete(DravinURLSession& session, const std::shared_ptr<DravinURLTask>& task,
                             const std::optional<Error>& error);
    virtual void didFinishCollecting(const DravinTaskMetrics& metrics);

    // The request's part of the retry rule: while the budget lasts.
    [[nodiscard]] virtual bool shouldRetryWithError(const Error& error);

private:
    void post(const char* name, const std::shared_ptr<DravinURLTask>& task);

    std::weak_ptr<DravinURLSession> session_;
    mutable std::mutex taskLock_;
    std::shared_ptr<DravinURLTask> task_;
    bool cancelRequested_ = false;
    const std::optional<Uploadable> uploadable_;
    const std::string id_;
};

// The upload handed to callers: its status, the decoded reply body and the delegates it reports to.
class DravinTask final : public DravinRequest {
public:
    using DravinRequest::DravinRequest;

    std::weak_ptr<DravinTaskDelegate> delegate;
    std::weak_ptr<DravinTaskBridgedDelegate> bridgedDelegate;
    std::atomic<DravinTaskStatus> status{DravinTaskStatus::ready};
    std::optional<DravinTaskResponseBody> responseBody;
    // Anything of the caller's; the library never looks at it.
    std::any userData;

    void start();
    void resume() override;
    void suspend() override;
    void cancel() override;

    void didSendBodyData(std::int64_t bytesSent, std::int64_t totalBytesSent,
                         std::int64_t totalBytesExpectedToSend) override;
    void didComplete(DravinURLSession& session, const std::shared_ptr<DravinURLTask>& task,
                     const std::optional<Error>& error) override;
    void didFinishCollecting(const DravinTaskMetrics& metrics) override;
    [[nodiscard]] bool shouldRetryWithError(const Error& error) override;

    void handleFailedResponse();
    void handleTransportError(const Error& error);
};

} // namespace Dravin
