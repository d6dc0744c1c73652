/*
 * Declares the link between a session and the requests it carries. Requests are registered by task
 * identifier, the overridden reports look them up, and completion either retries through the
 * manager or ends the request and removes it. An instance must be owned by a shared_ptr, because
 * didComplete calls shared_from_this, which throws otherwise.
 */
#pragma once

#include "Dravin/DravinURLSession.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace Dravin {

class DravinManager;
class DravinRequest;

// Receives every report of a manager's session, routes it to the registered request and decides on retries.
class DravinSessionDelegate final : public DravinURLSessionDelegate,
                                    public std::enable_shared_from_this<DravinSessionDelegate> {
public:
    // Weak, so it doesn't extend the manager's life. Without a live manager, errors are reported
    // at once instead of being retried.
    std::weak_ptr<DravinManager> sessionManager;
    std::function<void(DravinURLSession&)> sessionDidFinishEventsForBackgroundURLSession;

    [[nodiscard]] std::shared_ptr<DravinRequest> request(const DravinURLTask& task) const;
    // Null removes the registration.
    void setRequest(const DravinURLTask& task, std::shared_ptr<DravinRequest> request);
    [[nodiscard]] size_t registeredCount() const;

    void didSendBodyData(DravinURLSession& session, DravinURLTask& task, std::int64_t bytesSent,
                         std::int64_t totalBytesSent, std::int64_t totalBytesExpectedToSend) override;
    void didReceiveResponse(DravinURLSession& session, DravinURLTask& task, const DravinHTTPResponse& response,
                            const std::function<void(bool)>& completionHandler) override;
    void didReceiveData(DravinURLSession& session, DravinURLTask& task, const std::string& data) override;
    void didFinishCollectingMetrics(DravinURLSession& session, DravinURLTask& task,
                                    const DravinTaskMetrics& metrics) override;
    void didComplete(DravinURLSession& session, const std::shared_ptr<DravinURLTask>& task,
                     const std::optional<Error>& error) override;
    void didFinishEventsForBackgroundSession(DravinURLSession& session) override;

private:
    // The final step of a task, reached directly from didComplete or from its delayed block.
    void complete(DravinURLSession& session, const std::shared_ptr<DravinURLTask>& task,
                  const std::optional<Error>& error);

    // Guards requests_ alone and is mutable so that the const lookups can take it.
    mutable std::mutex lock_;
    std::map<std::uint64_t, std::shared_ptr<DravinRequest>> requests_;
};

} // namespace Dravin
