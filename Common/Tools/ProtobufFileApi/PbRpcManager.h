#pragma once

#include "Common/Helper/SafeDictionary.h"
#include "Common/Tools/ProtobufFileApi/PbApi.h"
#include "Common/Tools/ProtobufFileApi/PbApiError.h"
#include "Common/Tools/ProtobufFileApi/PbRpcRequest.h"
#include "Common/Tools/ProtobufFileApi/PbRpcRequestConfig.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The remote procedure calls of one session: a kind of call becomes a request with a process-wide id, gated by
// the peer's feature levels, handed to the owner's send function and answered by the response that repeats the
// id. Each call ends once: answered, timed out, refused by the gate, or (when the caller asked) withdrawn after a
// failed send. Used on the main thread; the waiting calls live in a dictionary that any thread may read.
class PbRpcManager final : public std::enable_shared_from_this<PbRpcManager> {
public:
    // Sends one message of the call; 0 on success.
    // The envelope may be stamped in place; while it is sent it holds the call's request, which comes back to the
    // call afterwards.
    using SendContent = std::function<int(VexoPb_Message& message, const PbRpcRequest& request)>;
    static constexpr int kNoSendFunction = 22204;

    struct Waiting {
        Resolver<VexoPb_RpcResponse> resolver;
        std::shared_ptr<const PbRpcRequest> request;
    };

    [[nodiscard]] static std::shared_ptr<PbRpcManager> make() {
        return std::shared_ptr<PbRpcManager>(new PbRpcManager);
    }

    // The owner installs it right after creating the manager.
    void setSendContent(SendContent send) { sendContent_ = std::move(send); }

    [[nodiscard]] Promise<VexoPb_RpcResponse> request(PbApi api,
                                                      std::shared_ptr<const PbRpcRequestConfig> config = nullptr);

    // The peer's levels from the echo handshake; they replace any earlier ones and gate every later call.
    void channelDidReady(const VexoPb_FeatureFlag& serverFeatureList);
    // A new connection attempt: not ready, but the calls waiting and the levels stay.
    void reset();

    // An answer from the peer: completes the call that waits for its id (an absent header reads as id 0). False,
    // and nothing else, when no call waits for it.
    bool deliverAnswer(const VexoPb_RpcResponse& response);
    // The same, moving the answer into the call rather than copying it; an answer nobody waits for is left as it
    // was. A big answer settles its call off the main queue: each continuation gets its own copy of the value,
    // made where the call settles.
    bool takeAnswer(VexoPb_RpcResponse& response);

    [[nodiscard]] bool isReady() const { return isReady_; }
    [[nodiscard]] const std::optional<VexoPb_FeatureFlag>& serverFeatureList() const { return serverFeatureList_; }
    [[nodiscard]] bool isWaiting(int64_t requestId) const { return waitingCallBackMap_.get(requestId).has_value(); }
    [[nodiscard]] size_t waitingCount() const { return waitingCallBackMap_.count(); }

private:
    static constexpr size_t kSettledOffMainBytes = size_t(1) << 20;

    PbRpcManager() = default;

    void send(const std::shared_ptr<PbRpcRequest>& request, const Resolver<VexoPb_RpcResponse>& resolver);
    void timeoutRequest(int64_t requestId);
    [[nodiscard]] std::optional<Waiting> takeWaiting(const VexoPb_RpcResponse& response);

    SafeDictionary<int64_t, Waiting> waitingCallBackMap_;
    bool isReady_ = false;
    std::optional<VexoPb_FeatureFlag> serverFeatureList_;
    SendContent sendContent_;
};
