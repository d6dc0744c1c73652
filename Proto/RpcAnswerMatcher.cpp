#include "Proto/RpcAnswerMatcher.h"

#include "Proto/VexoPb.h"

void RpcAnswerMatcher::expect(int64_t requestId, Completion completion) {
    waiting_[requestId] = std::move(completion);
}

bool RpcAnswerMatcher::deliver(VexoPb_RpcResponse&& response) {
    const auto found = waiting_.find(answeredRequestId(response));
    if (found == waiting_.end()) {
        return false;
    }
    Completion completion = std::move(found->second);
    waiting_.erase(found);
    if (completion) {
        completion(std::move(response));
    }
    return true;
}

bool RpcAnswerMatcher::withdraw(int64_t requestId) {
    return waiting_.erase(requestId) > 0;
}

int64_t RpcAnswerMatcher::answeredRequestId(const VexoPb_RpcResponse& response) {
    return response.has_response_header() ? response.response_header().request_id() : 0;
}
