#pragma once

#include "Common/ControllerRoom/SentProtoBufMessageChannel.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <optional>
#include <string>

// The room's own events, for the session models registered with it. Every requirement has an empty default.
class ControllerConnectRoomDelegate {
public:
    virtual ~ControllerConnectRoomDelegate() = default;

    // A session message decoded from what arrived on the channel.
    virtual void didReceivePbMessage(SentProtoBufMessageChannel channel, const VexoPb_Message& message) {
        (void)channel, (void)message;
    }
    // The same message as the room holds it, handed to each delegate in turn: a delegate may move out what is
    // addressed to it alone (the answer to a call of its own) rather than copy it, and clears it from the message
    // for the delegates after it. By default the message is only read.
    virtual void takePbMessage(SentProtoBufMessageChannel channel, VexoPb_Message& message) {
        didReceivePbMessage(channel, message);
    }
    // What arrived on the channel, was no session message and is valid UTF-8.
    virtual void didReceiveText(SentProtoBufMessageChannel channel, const std::string& text) {
        (void)channel, (void)text;
    }
    virtual void didUpdateConnectionHandle(uint64_t handle) { (void)handle; }
    virtual void echoChannelDidReady(bool isReady, const std::optional<VexoPb_FeatureFlag>& serverFeatureList) {
        (void)isReady, (void)serverFeatureList;
    }
    // The peer's levels from its first echo answer after a probing start.
    virtual void handleEchoResponse(const std::optional<VexoPb_FeatureFlag>& serverFeatureList) {
        (void)serverFeatureList;
    }
};
