#pragma once

#include "Proto/VexoPbFwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

// The requests of one session that wait for their answers, by request id. An answer completes the request whose
// id it repeats; an answer for no waiting id is dropped. Used from one queue (the main queue).
class RpcAnswerMatcher final {
public:
    using Completion = std::function<void(VexoPb_RpcResponse&&)>;

    // A second wait under the same id replaces the first.
    void expect(int64_t requestId, Completion completion);
    // Completes the waiting request with this answer and forgets it; false when none waits for the id. The
    // completion may start new requests.
    bool deliver(VexoPb_RpcResponse&& response);
    // Stops waiting without completing (time-out, withdrawn send); false when nothing waited.
    bool withdraw(int64_t requestId);
    [[nodiscard]] bool isWaiting(int64_t requestId) const { return waiting_.contains(requestId); }
    [[nodiscard]] std::size_t waitingCount() const { return waiting_.size(); }

    // The id an answer repeats; an absent header reads as 0.
    [[nodiscard]] static int64_t answeredRequestId(const VexoPb_RpcResponse& response);

private:
    std::unordered_map<int64_t, Completion> waiting_;
};
