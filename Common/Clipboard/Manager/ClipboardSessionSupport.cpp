#include "Common/Clipboard/Manager/ClipboardSessionSupport.h"

#include "Common/Tools/ProtobufFileApi/PbRpcManager.h"
#include "Proto/RpcPairing.h"

Promise<VexoPb_RpcResponse> ClipboardSessionSupport::sendClipboardRpc(PbRpcManager& rpc,
                                                                      const VexoPb_RpcRequest& request,
                                                                      std::optional<SentProtoBufMessageChannel> channel,
                                                                      std::function<void(int)> channelResultBlock) {
    auto config = std::make_shared<PbRpcRequestConfig>();
    config->timeoutInterval = 30;
    config->politic = PbRpcRequestPolitic::normal;
    config->needResponse = true;
    config->pbMessageChannel = channel.value_or(SentProtoBufMessageChannel::control);
    config->channelErrorCancelResponse = channel.has_value();
    config->channelResultBlock = std::move(channelResultBlock);
    return rpc.request(PbApi::ffClipboard(request), config);
}

VexoPb_Message ClipboardSessionSupport::answerMessage(const VexoPb_ClipboardResponse& response) {
    return RpcPairing::envelope(RpcPairing::clipboardAnswer(response));
}
