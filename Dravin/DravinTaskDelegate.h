#pragma once

#include "Dravin/DravinTaskError/DravinTaskError.h"
#include "Dravin/DravinTaskResponseBody.h"
#include "Dravin/DravinURLRequest.h"
#include "Dravin/DravinURLSession.h"
#include "Extension/RawEnum.h"
#include "Platform/Error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

namespace Dravin {

class DravinTask;

enum class DravinTaskStatus : std::int64_t {
    ready = 0,
    running = 1,
    completed = 2,
    suspended = 3,
    cancelled = 4,
    failed = 5
};

// Bytes of the body sent, of the bytes expected.
struct DravinProgress {
    std::int64_t totalUnitCount = 0;
    std::int64_t completedUnitCount = 0;
};

// What a task tells its owner. Every operation has a default: nothing, and a retry allowed while the budget lasts.
class DravinTaskDelegate {
public:
    virtual ~DravinTaskDelegate() = default;
    virtual void didUploadSuccess(DravinTask& task, const DravinTaskResponseBody& response,
                                  const HeaderFields& responseHeader);
    virtual void didUpdateProgress(DravinTask& task, const DravinProgress& progress);
    virtual void didFinishCollecting(DravinTask& task, const DravinTaskMetrics& metrics);
    virtual void didFailedWithError(DravinTask& task, const DravinTaskError& error);
    // Never sent by the library; declared for owners that share a delegate with other uploaders.
    virtual void didRetryForError(DravinTask& task, const Error& error, std::uint64_t retryCount);
    virtual bool shouldRetry(DravinTask& task, const Error& error, std::uint64_t retryCount);
    virtual void didCancel(DravinTask& task);
};

// The delegate form for owners that handle failures as plain errors and may leave the optional reports out:
// success and failure are required; an owner that does not decide retries answers nothing from shouldRetry and
// then gets none.
class DravinTaskBridgedDelegate {
public:
    virtual ~DravinTaskBridgedDelegate() = default;
    virtual void didUploadSuccess(DravinTask& task, const DravinTaskResponseBody& response,
                                  const HeaderFields& responseHeader) = 0;
    virtual void didFailedWithError(DravinTask& task, const Error& error) = 0;
    virtual void didUpdateProgress(DravinTask& task, const DravinProgress& progress);
    virtual void didFinishCollecting(DravinTask& task, const DravinTaskMetrics& metrics);
    virtual void didRetryForError(DravinTask& task, const Error& error, std::uint64_t retryCount);
    virtual std::optional<bool> shouldRetry(DravinTask& task, const Error& error, std::uint64_t retryCount);
    virtual void didCancel(DravinTask& task);
};

// The delegate object an upload is given: kept (weakly) as the typed delegate when it is one, else as the bridged
// delegate when it is that, else not at all.
struct DravinDelegateRef {
    std::weak_ptr<DravinTaskDelegate> typed;
    std::weak_ptr<DravinTaskBridgedDelegate> bridged;

    DravinDelegateRef() = default;
    DravinDelegateRef(std::nullptr_t) {}
    template <class T> DravinDelegateRef(const std::shared_ptr<T>& object) {
        if constexpr (std::is_base_of_v<DravinTaskDelegate, T>)
            typed = std::static_pointer_cast<DravinTaskDelegate>(object);
        else if constexpr (std::is_base_of_v<DravinTaskBridgedDelegate, T>)
            bridged = std::static_pointer_cast<DravinTaskBridgedDelegate>(object);
    }
};

} // namespace Dravin

template <> struct RawValues<Dravin::DravinTaskStatus> {
    static constexpr auto cases = std::to_array<RawCase<Dravin::DravinTaskStatus, std::int64_t>>({
        {Dravin::DravinTaskStatus::ready, 0},
        {Dravin::DravinTaskStatus::running, 1},
        {Dravin::DravinTaskStatus::completed, 2},
        {Dravin::DravinTaskStatus::suspended, 3},
        {Dravin::DravinTaskStatus::cancelled, 4},
        {Dravin::DravinTaskStatus::failed, 5},
    });
};
