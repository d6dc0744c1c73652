#pragma once

#include "Common/Clipboard/Manager/ClipboardDelegate.h"
#include "Common/Clipboard/Manager/ClipboardSessionSupport.h"
#include "Common/Tools/ProtobufFileApi/PbRpcManager.h"
#include "Proto/FeatureLevels.h"
#include "Proto/VexoPb.h"

#include <deque>
#include <string>
#include <vector>

// A control session as far as the clipboard needs one: a real RPC layer whose sends are recorded (and refused
// when a test says so), the answers and texts it was asked to send, and a window that is key or not.
class ClipboardTestSession final : public ClipboardDelegate {
public:
    struct Sent {
        SentProtoBufMessageChannel channel;
        VexoPb_RpcRequest request;
    };

    ClipboardTestSession() {
        rpc->setSendContent([this](const VexoPb_Message& message, const PbRpcRequest& call) {
            const auto channel = call.config ? call.config->pbMessageChannel : SentProtoBufMessageChannel::control;
            if (!sendResults.empty()) {
                const int code = sendResults.front();
                sendResults.pop_front();
                if (code != 0) {
                    refused.push_back({channel, message.rpc_request()});
                    return code;
                }
            }
            sent.push_back({channel, message.rpc_request()});
            return 0;
        });
    }

    // The peer's echo answer with this clipboard level.
    void setLevel(int32_t clipboardLevel) {
        FeatureLevels levels;
        levels.clipboard = clipboardLevel;
        rpc->channelDidReady(levels.toFlag());
    }
    // The peer answers the request sent as number `index`.
    bool answer(size_t index, const VexoPb_ClipboardResponse& response) {
        VexoPb_RpcResponse rpcResponse;
        rpcResponse.mutable_response_header()->set_request_id(sent.at(index).request.request_header().request_id());
        *rpcResponse.mutable_clip_response() = response;
        return rpc->deliverAnswer(rpcResponse);
    }
    std::vector<VexoPb_ClipboardRequest> clipRequests(VexoPb_ClipboardRequest::WhichCase which) const {
        std::vector<VexoPb_ClipboardRequest> found;
        for (const auto& entry : sent) {
            if (entry.request.clip_request().which_case() == which)
                found.push_back(entry.request.clip_request());
        }
        return found;
    }

    Promise<VexoPb_RpcResponse> sendClipboardRpc(const VexoPb_RpcRequest& request,
                                                 std::optional<SentProtoBufMessageChannel> channel,
                                                 std::function<void(int)> channelResultBlock) override {
        return ClipboardSessionSupport::sendClipboardRpc(*rpc, request, channel, std::move(channelResultBlock));
    }
    void sendClipboardMessage(const VexoPb_ClipboardResponse& response) override { answers.push_back(response); }
    bool windowIsKey() override { return windowKey; }
    std::optional<VexoPb_FeatureFlag> peerFeatureList() override { return rpc->serverFeatureList(); }
    std::optional<std::string> clipboardDeviceId() override { return deviceId; }
    void sendClipboardText(const std::string& text) override { texts.push_back(text); }
    void clipboardFilesLeftOut(const std::vector<std::string>& names) override { leftOut.push_back(names); }
    void clipboardFilesNotUtf8(const std::vector<std::string>& names) override { notUtf8.push_back(names); }
    void clipboardFilesRefused(const std::string& name) override { refusedCopies.push_back(name); }
    void clipboardPictureTooLarge() override { ++picturesTooLarge; }

    std::shared_ptr<PbRpcManager> rpc = PbRpcManager::make();
    std::vector<Sent> sent;
    std::vector<Sent> refused;
    // Results of the next sends, in order; 0 (taken) once empty.
    std::deque<int> sendResults;
    std::vector<VexoPb_ClipboardResponse> answers;
    std::vector<std::string> texts;
    // What each told list of left-out links named.
    std::vector<std::vector<std::string>> leftOut;
    std::vector<std::vector<std::string>> notUtf8;
    std::vector<std::string> refusedCopies;
    int picturesTooLarge = 0;
    bool windowKey = true;
    std::optional<std::string> deviceId = std::string("dev-win-01");
};
