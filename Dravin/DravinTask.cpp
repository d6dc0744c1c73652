/*
 * Runs one upload's life: its status, the decoding of the reply and the reports to its owner. The
 * transport work is left to DravinRequest, whose version of a method runs before the owner is told
 * anything. A completion ends in one of three ways: a decoded body, a failed response or a
 * transport error, the last also covering cancellation. Either delegate form may be set; both are
 * weak, so each is locked just before it is called.
 */
#include "Dravin/Dravin.h"
#include "Dravin/DravinRequest.h"

#include <algorithm>

namespace Dravin {

// A task that is already running or completed only has its status brought in line and sends
// nothing again. Otherwise the leftovers of an earlier attempt are dropped before the request is
// resumed.
void DravinTask::start() {
    auto current = task();
    if (current && current->state() == DravinURLTask::State::running) {
        status = DravinTaskStatus::running;
        return;
    }
    if (current && current->state() == DravinURLTask::State::completed) {
        status = DravinTaskStatus::completed;
        return;
    }
    // didComplete decodes responseData as a whole, so no bytes of an earlier attempt may remain in
    // it.
    responseData.clear();
    responseBody.reset();
    reset();
    if (status != DravinTaskStatus::completed) {
        status = DravinTaskStatus::running;
        DravinRequest::resume();
    }
}

void DravinTask::resume() {
    if (status == DravinTaskStatus::completed)
        return;
    status = DravinTaskStatus::running;
    DravinRequest::resume();
}

void DravinTask::suspend() {
    status = DravinTaskStatus::suspended;
    DravinRequest::suspend();
}

// The status is set after the base call, so it ends as cancelled whatever that call does to it.
// The owner's didCancel is sent from handleTransportError, once the cancellation comes back as an
// error.
void DravinTask::cancel() {
    DravinRequest::cancel();
    status = DravinTaskStatus::cancelled;
}

void DravinTask::didSendBodyData(std::int64_t bytesSent, std::int64_t totalBytesSent,
                                 std::int64_t totalBytesExpectedToSend) {
    // The base runs first, so the delegates see uploadProgress as it leaves it.
    DravinRequest::didSendBodyData(bytesSent, totalBytesSent, totalBytesExpectedToSend);
    if (auto typed = delegate.lock())
        typed->didUpdateProgress(*this, uploadProgress);
    if (auto bridged = bridgedDelegate.lock())
        bridged->didUpdateProgress(*this, uploadProgress);
}

void DravinTask::didFinishCollecting(const DravinTaskMetrics& collected) {
    DravinRequest::didFinishCollecting(collected);
    if (auto typed = delegate.lock())
        typed->didFinishCollecting(*this, collected);
    if (auto bridged = bridgedDelegate.lock())
        bridged->didFinishCollecting(*this, collected);
}

// A retry needs the base's consent and a delegate's. A typed delegate that agrees settles it with
// the base's answer; if it declines or is gone, the bridged one is asked. With neither alive the
// result is false, even when the base would allow a retry.
bool DravinTask::shouldRetryWithError(const Error& error) {
    const bool base = DravinRequest::shouldRetryWithError(error);
    if (auto typed = delegate.lock(); typed && typed->shouldRetry(*this, error, retryCount.load()))
        return base;
    auto bridged = bridgedDelegate.lock();
    if (!bridged)
        return false;
    auto answer = bridged->shouldRetry(*this, error, retryCount.load());
    return answer && base && *answer;
}

void DravinTask::didComplete(DravinURLSession& session, const std::shared_ptr<DravinURLTask>& task,
                             const std::optional<Error>& completionError) {
    DravinRequest::didComplete(session, task, completionError);
    // A transport error wins over any response that arrived before it.
    if (completionError) {
        handleTransportError(*completionError);
        return;
    }
    auto current = this->task();
    auto reply = current ? current->response() : std::nullopt;
    const auto& acceptable = acceptableStatusCodes();
    // Success needs an acceptable status, a body that isn't empty and one that decodes. A 200
    // carrying plain text, for example, fails the decoding and goes on to handleFailedResponse.
    if (reply && std::find(acceptable.begin(), acceptable.end(), reply->statusCode) != acceptable.end() &&
        !responseData.empty()) {
        auto body = DravinTaskResponseBody::decode(responseData);
        if (body) {
            responseBody = *body;
            // Set before the delegates are called, so they see the final status on the task.
            status = DravinTaskStatus::completed;
            if (auto typed = delegate.lock())
                typed->didUploadSuccess(*this, *responseBody, reply->headers);
            if (auto bridged = bridgedDelegate.lock())
                bridged->didUploadSuccess(*this, *responseBody, reply->headers);
            return;
        }
    }
    handleFailedResponse();
}

void DravinTask::handleFailedResponse() {
    std::optional<std::string> bodyText;
    // A body that isn't valid UTF-8 is passed on as absent, which make turns into a response
    // error.
    if (isValidUTF8(responseData))
        bodyText = responseData;
    auto current = task();
    auto reply = current ? current->response() : std::nullopt;
    if (!reply)
        return;
    std::optional<DravinURLRequest> sent;
    if (current)
        sent = current->currentRequest();
    auto failure = DravinTaskError::make(reply->statusCode, sent, bodyText, error);
    // A 200 whose body is not a stored file's description is a failure too: the owner hears of every upload.
    if (!failure)
        failure = DravinTaskError::unknown(error, reply->statusCode);
    status = DravinTaskStatus::failed;
    if (auto typed = delegate.lock())
        typed->didFailedWithError(*this, *failure);
    if (auto bridged = bridgedDelegate.lock())
        bridged->didFailedWithError(*this, failure->asError());
}

// The typed delegate gets the error wrapped as unknown with its code kept, so code -1001 is still
// -1001 from errorCode. The bridged delegate gets the error itself.
void DravinTask::handleTransportError(const Error& transportError) {
    if (DravinURLError::isCancellation(transportError)) {
        status = DravinTaskStatus::cancelled;
        if (auto typed = delegate.lock())
            typed->didCancel(*this);
        if (auto bridged = bridgedDelegate.lock())
            bridged->didCancel(*this);
        return;
    }
    status = DravinTaskStatus::failed;
    if (auto typed = delegate.lock())
        typed->didFailedWithError(*this, DravinTaskError::unknown(transportError, transportError.code()));
    if (auto bridged = bridgedDelegate.lock())
        bridged->didFailedWithError(*this, transportError);
}

} // namespace Dravin
