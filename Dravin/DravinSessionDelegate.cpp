/*
 * Takes the session's reports and passes each one to the request registered under the task's
 * identifier. Lookups copy a shared pointer out under the lock and the request is called after the
 * lock is released, so a request may call back into this object without blocking on the mutex.
 * Completion is the one report that can be held back: a retryable error schedules a delayed new
 * attempt, and the ending is delivered only if that attempt can't be started. Finishing a task
 * tells the request first and then drops its registration.
 */
#include "Dravin/DravinSessionDelegate.h"

#include "Dravin/DravinManager.h"
#include "Dravin/DravinRequest.h"

namespace Dravin {

// The returned pointer shares ownership, so the request outlives a removal that happens while the
// caller is still using it.
std::shared_ptr<DravinRequest> DravinSessionDelegate::request(const DravinURLTask& task) const {
    std::lock_guard lock(lock_);
    auto it = requests_.find(task.taskIdentifier());
    return it == requests_.end() ? nullptr : it->second;
}

// Registering a second request under the same identifier replaces the first, and removing an
// unknown identifier does nothing.
void DravinSessionDelegate::setRequest(const DravinURLTask& task, std::shared_ptr<DravinRequest> request) {
    std::lock_guard lock(lock_);
    if (request)
        requests_[task.taskIdentifier()] = std::move(request);
    else
        requests_.erase(task.taskIdentifier());
}

size_t DravinSessionDelegate::registeredCount() const {
    std::lock_guard lock(lock_);
    return requests_.size();
}

void DravinSessionDelegate::didSendBodyData(DravinURLSession&, DravinURLTask& task, std::int64_t bytesSent,
                                            std::int64_t totalBytesSent, std::int64_t totalBytesExpectedToSend) {
    if (auto registered = request(task))
        registered->didSendBodyData(bytesSent, totalBytesSent, totalBytesExpectedToSend);
}

void DravinSessionDelegate::didReceiveResponse(DravinURLSession&, DravinURLTask&, const DravinHTTPResponse&,
                                               const std::function<void(bool)>& completionHandler) {
    // The session only hands over HTTP replies, so every one may go on.
    completionHandler(true);
}

void DravinSessionDelegate::didReceiveData(DravinURLSession&, DravinURLTask& task, const std::string& data) {
    if (auto registered = request(task))
        registered->didReceiveData(data);
}

void DravinSessionDelegate::didFinishCollectingMetrics(DravinURLSession&, DravinURLTask& task,
                                                       const DravinTaskMetrics& metrics) {
    if (auto registered = request(task))
        registered->didFinishCollecting(metrics);
}

// When a retry is scheduled this returns without calling complete, so the registration stays in
// place and the request isn't told of the failure yet.
void DravinSessionDelegate::didComplete(DravinURLSession& session, const std::shared_ptr<DravinURLTask>& task,
                                        const std::optional<Error>& error) {
    auto registered = request(*task);
    // A cancellation is the owner's decision and is never undone by a retry.
    if (error && registered && !DravinURLError::isCancellation(*error) && registered->shouldRetryWithError(*error)) {
        if (auto manager = sessionManager.lock()) {
            // Held weakly so that a waiting retry doesn't keep this delegate alive. The request,
            // session and task are held strongly because the block runs after this call has
            // returned.
            std::weak_ptr<DravinSessionDelegate> weakSelf = shared_from_this();
            auto sessionRef = session.shared_from_this();
            // The block captures the error by value, since the reference passed in may be gone
            // when the delay ends.
            DispatchQueue::global().asyncAfter(
                manager->dravinConfig()->retryTimeDelay, [weakSelf, registered, sessionRef, task, error] {
                    auto self = weakSelf.lock();
                    if (!self)
                        return;
                    // The manager is looked up again because it may have gone during the delay. If
                    // it has, or if it refuses, the original error is reported below.
                    if (auto manager = self->sessionManager.lock(); manager && manager->retry(*registered))
                        return;
                    // Cancelled while the retry waited: the owner asked for the end, so nothing more is sent and
                    // nothing is reported for the attempt it gave up.
                    if (registered->isCancelRequested()) {
                        self->setRequest(*task, nullptr);
                        return;
                    }
                    self->complete(*sessionRef, task, error);
                });
            return;
        }
    }
    // Reached on success, on cancellation, for an unregistered task, when the request declines a
    // retry, and when the manager is gone.
    complete(session, task, error);
}

// The registration is removed after the report, so the request can still be found by its task
// while it handles its own ending.
void DravinSessionDelegate::complete(DravinURLSession& session, const std::shared_ptr<DravinURLTask>& task,
                                     const std::optional<Error>& error) {
    if (auto registered = request(*task))
        registered->didComplete(session, task, error);
    setRequest(*task, nullptr);
}

void DravinSessionDelegate::didFinishEventsForBackgroundSession(DravinURLSession& session) {
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (sessionDidFinishEventsForBackgroundURLSession)
        sessionDidFinishEventsForBackgroundURLSession(session);
}

} // namespace Dravin
