#pragma once

#include "Common/ControllerRoom/SentProtoBufMessageChannel.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <functional>
#include <optional>

class PbRpcManager;

// What a session needs to be a ClipboardDelegate: the clipboard RPC over its RPC layer and the envelope of an
// answer, so that the session's side stays a thin adapter.
class ClipboardSessionSupport final {
public:
    // Time-out 30 s, normal politic, answer required; with a channel, a refused send withdraws the call.
    [[nodiscard]] static Promise<VexoPb_RpcResponse> sendClipboardRpc(PbRpcManager& rpc,
                                                                      const VexoPb_RpcRequest& request,
                                                                      std::optional<SentProtoBufMessageChannel> channel,
                                                                      std::function<void(int)> channelResultBlock);
    // The answer inside an RpcResponse without header, inside a message for the room's text channel.
    [[nodiscard]] static VexoPb_Message answerMessage(const VexoPb_ClipboardResponse& response);
};
