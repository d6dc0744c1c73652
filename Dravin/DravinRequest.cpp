#include "Dravin/DravinRequest.h"

#include "Common/Common/DeviceInfo.h"
#include "Dravin/DravinNotifications.h"
#include "Platform/NotificationCenter.h"

#include <numeric>

namespace Dravin {

DravinRequest::DravinRequest(const std::shared_ptr<DravinURLSession>& session, std::shared_ptr<DravinURLTask> task,
                             std::optional<Uploadable> uploadable, std::optional<Error> error)
    : error(std::move(error)), session_(session), task_(std::move(task)), uploadable_(std::move(uploadable)),
      id_(DeviceInfo::randomUUID()) {}

std::shared_ptr<DravinURLTask> DravinRequest::task() const {
    std::lock_guard lock(taskLock_);
    return task_;
}

void DravinRequest::setTask(std::shared_ptr<DravinURLTask> task) {
    std::lock_guard lock(taskLock_);
    task_ = std::move(task);
    reset();
}

bool DravinRequest::adoptRetryTask(std::shared_ptr<DravinURLTask> task) {
    std::lock_guard lock(taskLock_);
    if (cancelRequested_)
        return false;
    task_ = std::move(task);
    reset();
    return true;
}

bool DravinRequest::isCancelRequested() const {
    std::lock_guard lock(taskLock_);
    return cancelRequested_;
}

std::optional<DravinURLRequest> DravinRequest::request() const {
    auto current = task();
    if (!current)
        return std::nullopt;
    return current->originalRequest();
}

std::optional<DravinHTTPResponse> DravinRequest::response() const {
    auto current = task();
    return current ? current->response() : std::nullopt;
}

const std::vector<int>& DravinRequest::acceptableStatusCodes() {
    static const std::vector<int> codes = [] {
        std::vector<int> values(100);
        std::iota(values.begin(), values.end(), 200);
        return values;
    }();
    return codes;
}

void DravinRequest::post(const char* name, const std::shared_ptr<DravinURLTask>& task) {
    NotificationCenter::defaultCenter().post(name, this, {{Notifications::Key::task, task}});
}

void DravinRequest::resume() {
    auto current = task();
    if (!current)
        return;
    current->resume();
    post(Notifications::Task::didResume, current);
}

void DravinRequest::suspend() {
    auto current = task();
    if (!current)
        return;
    current->suspend();
    post(Notifications::Task::didSuspend, current);
}

void DravinRequest::cancel() {
    std::shared_ptr<DravinURLTask> current;
    {
        // Under the same lock a retry adopts its task: a cancel either sees the new task or stops the retry.
        std::lock_guard lock(taskLock_);
        cancelRequested_ = true;
        current = task_;
    }
    if (!current)
        return;
    current->cancel();
    post(Notifications::Task::didCancel, current);
}

void DravinRequest::reset() {
    uploadProgress = DravinProgress{};
}

void DravinRequest::didSendBodyData(std::int64_t, std::int64_t totalBytesSent, std::int64_t totalBytesExpectedToSend) {
    uploadProgress.totalUnitCount = totalBytesExpectedToSend;
    uploadProgress.completedUnitCount = totalBytesSent;
}

void DravinRequest::didReceiveData(const std::string& data) {
    responseData += data;
}

void DravinRequest::didComplete(DravinURLSession& session, const std::shared_ptr<DravinURLTask>& task,
                                const std::optional<Error>& completionError) {
    error = completionError;
    if (taskDidCompleteWithError)
        taskDidCompleteWithError(session, task, completionError);
}

void DravinRequest::didFinishCollecting(const DravinTaskMetrics& collected) {
    metrics = collected;
}

bool DravinRequest::shouldRetryWithError(const Error&) {
    return retryCount.load() < maxRetryCount;
}

} // namespace Dravin
