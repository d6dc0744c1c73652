#include "Common/Tools/ProtobufFileApi/PbRpcManager.h"

#include "Common/Log/Log.h"
#include "Platform/DispatchQueue.h"
#include "Proto/FeatureLevels.h"
#include "Proto/PbRpcRequestIdManager.h"
#include "Proto/RpcAnswerMatcher.h"
#include "Proto/RpcPairing.h"

#include <string>
#include <utility>

Promise<VexoPb_RpcResponse> PbRpcManager::request(PbApi api, std::shared_ptr<const PbRpcRequestConfig> config) {
    auto call = std::make_shared<PbRpcRequest>(std::move(api), std::move(config));
    std::weak_ptr<PbRpcManager> weak = weak_from_this();
    // A manager that is gone sends nothing; its resolver is dropped and the promise ends as abandoned.
    return Promise<VexoPb_RpcResponse>([weak, call](Resolver<VexoPb_RpcResponse> resolver) {
        if (auto self = weak.lock())
            self->send(call, resolver);
    });
}

void PbRpcManager::send(const std::shared_ptr<PbRpcRequest>& call, const Resolver<VexoPb_RpcResponse>& resolver) {
    const int64_t requestId = PbRpcRequestIdManager::share().stampRequest(call->rpcRequest);
    Log::debug("PbRpcRequestIdManager.share.requsetID: " + std::to_string(requestId));

    // The gate reads only the stored levels: they outlive reset() until the next handshake replaces them.
    const bool forced = call->politic == PbRpcRequestPolitic::nonsupportForceRequest;
    std::optional<int32_t> level;
    if (serverFeatureList_)
        level = featureLevel(FeatureLevels::fromFlag(*serverFeatureList_), call->api.requiredFeature());
    if (!forced && !(level && *level > 0)) {
        resolver.reject(PbApiError::nonsupportFeature(call->rpcRequest).toError());
        return;
    }
    if (!forced && call->config && call->config->needCompatibilityVersion &&
        !(level && *level >= *call->config->needCompatibilityVersion)) {
        resolver.reject(PbApiError::noncompatibilityFeature(call->rpcRequest).toError());
        return;
    }

    // Registered, with its timer, before the send: an answer can never arrive ahead of its entry.
    if (call->rpcNeedResponse) {
        waitingCallBackMap_.set(requestId, Waiting{resolver, call});
        auto self = shared_from_this();
        DispatchQueue::main().asyncAfter(call->rpcTimeoutInterval,
                                         [self, requestId] { self->timeoutRequest(requestId); });
    }

    // Lent to the envelope rather than copied: the call keeps its request for its errors.
    VexoPb_Message message;
    message.mutable_rpc_request()->Swap(&call->rpcRequest);
    const int result = sendContent_ ? sendContent_(message, *call) : kNoSendFunction;
    if (message.has_rpc_request())
        call->rpcRequest.Swap(message.mutable_rpc_request());

    if (call->rpcNeedResponse) {
        if (call->config && call->config->channelErrorCancelResponse && result != 0) {
            // Withdrawn: no answer will be matched and the timer will find nothing, so the caller is told now.
            if (waitingCallBackMap_.get(requestId)) {
                waitingCallBackMap_.removeValue(requestId);
                resolver.reject(PbApiError::sendFailed(call->rpcRequest, result).toError());
            }
        }
    } else if (result == 0) {
        // Nothing will answer: the call ends once the message has gone.
        resolver.fulfill(VexoPb_RpcResponse());
    } else {
        resolver.reject(PbApiError::sendFailed(call->rpcRequest, result).toError());
    }
    if (call->config && call->config->channelResultBlock)
        call->config->channelResultBlock(result);
}

void PbRpcManager::timeoutRequest(int64_t requestId) {
    auto waiting = waitingCallBackMap_.get(requestId);
    if (!waiting)
        return;
    waitingCallBackMap_.removeValue(requestId);
    waiting->resolver.reject(PbApiError::requestTimeout(waiting->request->rpcRequest).toError());
}

void PbRpcManager::channelDidReady(const VexoPb_FeatureFlag& serverFeatureList) {
    Log::info("PbRpcManager -- channelDidReady-" + std::to_string(serverFeatureList.ff_capture_setting()));
    isReady_ = true;
    serverFeatureList_ = serverFeatureList;
}

void PbRpcManager::reset() {
    Log::info("PbRpcManager -- channelReset");
    isReady_ = false;
}

std::optional<PbRpcManager::Waiting> PbRpcManager::takeWaiting(const VexoPb_RpcResponse& response) {
    const int64_t requestId = RpcAnswerMatcher::answeredRequestId(response);
    auto waiting = waitingCallBackMap_.get(requestId);
    if (waiting)
        waitingCallBackMap_.removeValue(requestId);
    return waiting;
}

bool PbRpcManager::deliverAnswer(const VexoPb_RpcResponse& response) {
    auto waiting = takeWaiting(response);
    if (!waiting)
        return false;
    waiting->resolver.fulfill(response);
    return true;
}

bool PbRpcManager::takeAnswer(VexoPb_RpcResponse& response) {
    auto waiting = takeWaiting(response);
    if (!waiting)
        return false;
    if (response.ByteSizeLong() < kSettledOffMainBytes) {
        waiting->resolver.fulfill(std::move(response));
        return true;
    }
    DispatchQueue::global().async([resolver = waiting->resolver, answer = std::move(response)]() mutable {
        resolver.fulfill(std::move(answer));
    });
    return true;
}
