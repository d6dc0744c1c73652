/*
 * Supplies the default behaviour of both delegate forms, so an owner overrides only the reports it
 * cares about.
 */
#include "Dravin/DravinTaskDelegate.h"

namespace Dravin {

void DravinTaskDelegate::didUploadSuccess(DravinTask&, const DravinTaskResponseBody&, const HeaderFields&) {}
void DravinTaskDelegate::didUpdateProgress(DravinTask&, const DravinProgress&) {}
void DravinTaskDelegate::didFinishCollecting(DravinTask&, const DravinTaskMetrics&) {}
void DravinTaskDelegate::didFailedWithError(DravinTask&, const DravinTaskError&) {}
void DravinTaskDelegate::didRetryForError(DravinTask&, const Error&, std::uint64_t) {}
// Agreeing here leaves the decision to the base request, whose answer
// DravinTask::shouldRetryWithError then returns.
bool DravinTaskDelegate::shouldRetry(DravinTask&, const Error&, std::uint64_t) {
    return true;
}
void DravinTaskDelegate::didCancel(DravinTask&) {}

void DravinTaskBridgedDelegate::didUpdateProgress(DravinTask&, const DravinProgress&) {}
void DravinTaskBridgedDelegate::didFinishCollecting(DravinTask&, const DravinTaskMetrics&) {}
void DravinTaskBridgedDelegate::didRetryForError(DravinTask&, const Error&, std::uint64_t) {}
// An empty answer ends like false, but the caller must test the optional before reading it.
std::optional<bool> DravinTaskBridgedDelegate::shouldRetry(DravinTask&, const Error&, std::uint64_t) {
    return std::nullopt;
}
void DravinTaskBridgedDelegate::didCancel(DravinTask&) {}

} // namespace Dravin
