/*
 * Joins three parts: a room that carries messages, an RPC manager that matches answers to
 * requests, and a clipboard manager that decides what to copy. Outgoing requests go through the
 * block that attach() installs, so attach() has to run before the first one. Incoming answers
 * return to the RPC manager, while clipboard requests and raw text go to the clipboard manager.
 * The object must be owned by a shared_ptr, because both the delegate link and the delayed
 * announcement use weak_from_this().
 */
#pragma once

#include "Bridge/StreamerManager.h"
#include "Common/Clipboard/Manager/ClipboardDelegate.h"
#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Common/Clipboard/Manager/ClipboardSessionSupport.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Tools/ProtobufFileApi/PbRpcManager.h"
#include "Platform/DispatchQueue.h"

// A control session as far as the clipboard needs one, over a real room: it feeds its RPC layer, hands the
// peer's clipboard requests and raw text to the manager, announces the pasteboard 0.5 s after the peer came up
// and is the manager's delegate.
class ClipboardSessionAdapter final : public StreamerDelegate,
                                      public ControllerConnectRoomDelegate,
                                      public ClipboardDelegate,
                                      public std::enable_shared_from_this<ClipboardSessionAdapter> {
public:
    ClipboardSessionAdapter(std::string deviceId, std::shared_ptr<Pasteboard> pasteboard)
        : deviceId_(std::move(deviceId)), pasteboard_(std::move(pasteboard)) {}

    // Stores the room weakly, so the caller keeps it alive. Registers nothing with the room; the
    // delegate callbacks have to be wired elsewhere.
    void attach(const std::shared_ptr<ControllerConnectRoom>& room) {
        room_ = room;
        std::weak_ptr<ControllerConnectRoom> weakRoom = room;
        // Captures the weak room and not this, so the block neither extends the room's life nor
        // touches a destroyed session.
        rpc->setSendContent([weakRoom](const VexoPb_Message& message, const PbRpcRequest& call) {
            auto target = weakRoom.lock();
            if (!target)
                return 22203;
            // A request without a config goes out on the control channel: it takes the control
            // case, breaks, and reaches the send after the switch.
            const auto channel = call.config ? call.config->pbMessageChannel : SentProtoBufMessageChannel::control;
            switch (channel) {
            case SentProtoBufMessageChannel::text:
                return target->sentProtocolBufferTextMessage(message);
            case SentProtoBufMessageChannel::file:
                return target->sentFileTransferMessage(message);
            case SentProtoBufMessageChannel::control:
                break;
            }
            return target->sentProtoBufControlMessage(message);
        });
    }

    // The session model's `clipboard`: made on first use, with this session as its delegate.
    ClipboardManager& clipboard() {
        // Creation can't move to the constructor: weak_from_this() is still empty there and the
        // manager would get no delegate.
        if (!manager_) {
            manager_ = ClipboardManager::make(pasteboard_);
            manager_->setManagerDelegate(weak_from_this());
        }
        return *manager_;
    }

    // States as plain numbers in order of arrival, repeats included.
    std::vector<int64_t> roomStates;
    std::vector<int64_t> peerStates;
    std::shared_ptr<PbRpcManager> rpc = PbRpcManager::make();
    bool windowKey = true;

    void streamerConnectionControllerRoomState(streamer::ConnectionControllerRoomState state, int32_t,
                                               uint64_t) override {
        roomStates.push_back(int64_t(state));
    }
    void streamerConnectionControllerPeerState(streamer::ConnectionPeerConnectionState state, int32_t,
                                               uint64_t) override {
        peerStates.push_back(int64_t(state));
        // Each connected report schedules its own announcement and a later drop cancels none:
        // reports at 0 s and 0.3 s announce at 0.5 s and 0.8 s.
        if (state != streamer::ConnectionPeerConnectionState::connected)
            return;
        std::weak_ptr<ClipboardSessionAdapter> weak = weak_from_this();
        DispatchQueue::main().asyncAfter(0.5, [weak] {
            if (auto self = weak.lock())
                self->clipboard().sendCurrentClipboard();
        });
    }
    void didReceivePbMessage(SentProtoBufMessageChannel channel, const VexoPb_Message& message) override {
        // Answers are taken from whatever channel they arrive on, but clipboard requests only from
        // the text channel; other messages are dropped.
        if (message.has_rpc_response()) {
            rpc->deliverAnswer(message.rpc_response());
        } else if (channel == SentProtoBufMessageChannel::text && message.has_rpc_request() &&
                   message.rpc_request().has_clip_request()) {
            clipboard().dispatchClipRequest(message.rpc_request().clip_request());
        }
    }
    void didReceiveText(SentProtoBufMessageChannel channel, const std::string& text) override {
        if (channel == SentProtoBufMessageChannel::text)
            clipboard().receiveRawText(text);
    }
    void handleEchoResponse(const std::optional<VexoPb_FeatureFlag>& levels) override {
        // Without levels the RPC manager isn't told that the channel is ready.
        if (levels)
            rpc->channelDidReady(*levels);
    }

    Promise<VexoPb_RpcResponse> sendClipboardRpc(const VexoPb_RpcRequest& request,
                                                 std::optional<SentProtoBufMessageChannel> channel,
                                                 std::function<void(int)> channelResultBlock) override {
        return ClipboardSessionSupport::sendClipboardRpc(*rpc, request, channel, std::move(channelResultBlock));
    }
    void sendClipboardMessage(const VexoPb_ClipboardResponse& response) override {
        // Answers skip the RPC manager and go straight to the room; with the room gone they are
        // dropped silently.
        if (auto room = room_.lock())
            room->sentProtocolBufferTextMessage(ClipboardSessionSupport::answerMessage(response));
    }
    bool windowIsKey() override { return windowKey; }
    std::optional<VexoPb_FeatureFlag> peerFeatureList() override { return rpc->serverFeatureList(); }
    std::optional<std::string> clipboardDeviceId() override { return deviceId_; }
    // Until the input layer's text sender lands, straight to the engine's text channel.
    void sendClipboardText(const std::string& text) override {
        auto room = room_.lock();
        // A zero handle counts as not connected, and the text is dropped. The length is in bytes,
        // not characters.
        if (room && room->connectionHandle() != 0)
            StreamerManager::share().sendTextData(text, text.size(), room->connectionHandle());
    }

private:
    std::string deviceId_;
    std::shared_ptr<Pasteboard> pasteboard_;
    std::weak_ptr<ControllerConnectRoom> room_;
    // Null until clipboard() is first called, so reach it through that method.
    std::shared_ptr<ClipboardManager> manager_;
};
