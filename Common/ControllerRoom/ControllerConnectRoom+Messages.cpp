#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/ControllerRoom/ProbingViewModel.h"
#include "Common/Log/Log.h"
#include "Platform/DispatchQueue.h"
#include "Proto/FeatureLevels.h"
#include "Proto/PbCodec.h"
#include "Proto/PbRendering.h"
#include "Proto/ReceivedPacket.h"
#include "Proto/SessionMessages.h"

#include <atomic>

namespace {

// A packet this big (a folder's answer listing 100,000 files is 3 MB) is decoded off the main queue.
constexpr std::size_t kDecodedOffMainBytes = 1 << 20;

} // namespace

// One packet on its way to the delegates. It waits behind the big ones that came before it, so that the
// delegates see the packets in the order they arrived.
struct ControllerConnectRoom::IncomingPacket {
    SentProtoBufMessageChannel channel;
    std::string data;
    int32_t length = 0;
    std::string_view logFlag;
    ReceivedPacket packet;
    // Set once `packet` is written, by whichever thread decoded it.
    std::atomic<bool> decoded{false};
};

VexoPb_Message ControllerConnectRoom::stampOutgoing(VexoPb_Message message) {
    stamper_.stamp(message);
    return message;
}

int ControllerConnectRoom::sentProtoBufControlMessage(const VexoPb_Message& pbMessage) {
    VexoPb_Message copy = pbMessage;
    return send(SentProtoBufMessageChannel::control, "sentProtoBufControlMessage", copy);
}

int ControllerConnectRoom::sentProtocolBufferTextMessage(const VexoPb_Message& pbMessage) {
    VexoPb_Message copy = pbMessage;
    return send(SentProtoBufMessageChannel::text, "sentProtocolBufferTextMessage", copy);
}

int ControllerConnectRoom::sentFileTransferMessage(const VexoPb_Message& pbMessage) {
    VexoPb_Message copy = pbMessage;
    return send(SentProtoBufMessageChannel::file, "sentFileTransferMessage", copy);
}

int ControllerConnectRoom::sendStampingInPlace(SentProtoBufMessageChannel channel, VexoPb_Message& pbMessage) {
    switch (channel) {
    case SentProtoBufMessageChannel::text:
        return send(channel, "sentProtocolBufferTextMessage", pbMessage);
    case SentProtoBufMessageChannel::file:
        return send(channel, "sentFileTransferMessage", pbMessage);
    case SentProtoBufMessageChannel::control:
        break;
    }
    return send(SentProtoBufMessageChannel::control, "sentProtoBufControlMessage", pbMessage);
}

int ControllerConnectRoom::send(SentProtoBufMessageChannel channel, std::string_view logName,
                                VexoPb_Message& pbMessage) {
    if (link_.handle() == 0) {
        // Nothing is stamped: the sequence number does not move for a message that never left.
        Log::info("🅿️ Room- " + std::string(logName) +
                  " connectionHandle error: " + std::to_string(link_.handle()));
        return kNoHandle;
    }
    stamper_.stamp(pbMessage);
    const VexoPb_Message& stamped = pbMessage;
    // A stamped envelope is never empty: no bytes means it could not be encoded, and nothing is sent.
    const std::string bytes = PbCodec::encode(stamped);
    if (bytes.empty()) {
        Log::error("🅿️ Room- " + std::string(logName) + " serialize error");
        return kSerializingFailed;
    }
    sentLog(stamped, channel, 0);
    switch (channel) {
    case SentProtoBufMessageChannel::control:
        return streamer_.sendPbControlData(bytes, bytes.size(), link_.handle());
    case SentProtoBufMessageChannel::text:
        return streamer_.sendPbTextData(bytes, bytes.size(), link_.handle());
    case SentProtoBufMessageChannel::file:
        return streamer_.sendFileData(bytes, bytes.size(), link_.handle());
    }
    return kSerializingFailed;
}

bool ControllerConnectRoom::pbReceiveData(SentProtoBufMessageChannel channel, const std::string& data, int32_t length,
                                          std::string_view logFlag) {
    ReceivedPacket packet = ReceivedPacket::classify(data);
    return receivePacket(channel, packet, length, logFlag);
}

bool ControllerConnectRoom::receivePacket(SentProtoBufMessageChannel channel, ReceivedPacket& packet, int32_t length,
                                          std::string_view logFlag) {
    // A packet is a session message first; short texts that happen to decode as an envelope without a case go
    // the text way.
    if (!packet.envelope || packet.text) {
        if (packet.text && packet.text->find("cursor_change") != std::string::npos)
            return false;
        // The bytes themselves stay out of the log: the text channel carries clipboard text.
        Log::error("⚠️ Room- " + deviceId_ +
                   " 无法转换 pb, error: decodingFailed - the bytes are no session message" +
                   ", 长度:" + std::to_string(length));
        return false;
    }

    VexoPb_Message& message = *packet.envelope;
    receiveLog(message, logFlag);
    if (message.has_simple_action())
        handleEchoMessage(message);
    for (const auto& delegate : liveRoomDelegates())
        delegate->takePbMessage(channel, message);
    return true;
}

void ControllerConnectRoom::handleEchoMessage(const VexoPb_Message& message) {
    const auto& action = message.simple_action();
    if (action.action() == VexoPb_SimpleAction::ACTION_TYPE_ECHO_REQUEST) {
        (void)sentProtoBufControlMessage(SessionMessages::echoResponse(message.seq()));
        return;
    }
    if (action.action() != VexoPb_SimpleAction::ACTION_TYPE_ECHO_RESPONSE)
        return;
    serverFeatureList_ = FeatureLevels::fromEchoResponse(action).toFlag();
    const bool wasReady = probingViewModel_->isReady();
    probingViewModel_->channelDidReady();
    if (wasReady)
        return;
    Log::info("🕹️ Room- echoChannelDidReady " + deviceId_ + " - " + PbRendering::json(*serverFeatureList_));
    for (const auto& delegate : liveRoomDelegates())
        delegate->handleEchoResponse(serverFeatureList_);
}

void ControllerConnectRoom::handleReceived(SentProtoBufMessageChannel channel, const std::string& data, int32_t length,
                                           std::string_view logFlag) {
    const bool big = data.size() >= kDecodedOffMainBytes;
    if (!big && incoming_.empty()) {
        ReceivedPacket packet = ReceivedPacket::classify(data);
        deliverReceived(channel, packet, data, length, logFlag);
        return;
    }
    auto entry = std::make_shared<IncomingPacket>();
    entry->channel = channel;
    entry->data = data;
    entry->length = length;
    entry->logFlag = logFlag;
    incoming_.push_back(entry);
    if (!big) {
        entry->packet = ReceivedPacket::classify(entry->data);
        entry->decoded.store(true, std::memory_order_release);
        return;
    }
    std::weak_ptr<ControllerConnectRoom> weak = weak_from_this();
    DispatchQueue::global().async([weak, entry] {
        entry->packet = ReceivedPacket::classify(entry->data);
        entry->decoded.store(true, std::memory_order_release);
        DispatchQueue::main().async([weak] {
            if (auto self = weak.lock())
                self->deliverDecoded();
        });
    });
}

void ControllerConnectRoom::deliverDecoded() {
    while (!incoming_.empty() && incoming_.front()->decoded.load(std::memory_order_acquire)) {
        const auto entry = incoming_.front();
        incoming_.pop_front();
        deliverReceived(entry->channel, entry->packet, entry->data, entry->length, entry->logFlag);
    }
}

void ControllerConnectRoom::deliverReceived(SentProtoBufMessageChannel channel, ReceivedPacket& packet,
                                            const std::string& data, int32_t length, std::string_view logFlag) {
    if (!receivePacket(channel, packet, length, logFlag)) {
        if (!packet.text)
            return;
        for (const auto& delegate : liveRoomDelegates())
            delegate->didReceiveText(channel, *packet.text);
    }
    for (const auto& delegate : liveDelegates()) {
        switch (channel) {
        case SentProtoBufMessageChannel::control:
            delegate->streamerDidReceiveControlData(data, length);
            break;
        case SentProtoBufMessageChannel::text:
            delegate->streamerDidReceiveTextData(data, length);
            break;
        case SentProtoBufMessageChannel::file:
            delegate->streamerDidReceiveFileData(data, length);
            break;
        }
    }
}

void ControllerConnectRoom::streamerDidReceiveControlData(const std::string& data, int32_t length) {
    handleReceived(SentProtoBufMessageChannel::control, data, length, "🅿️ Room- streamerDidReceiveControlData");
}

void ControllerConnectRoom::streamerDidReceiveTextData(const std::string& data, int32_t length) {
    handleReceived(SentProtoBufMessageChannel::text, data, length, "🅿️ Room- streamerDidReceiveTextData");
}

void ControllerConnectRoom::streamerDidReceiveFileData(const std::string& data, int32_t length) {
    handleReceived(SentProtoBufMessageChannel::file, data, length, "🅿️ Room- streamerDidReceiveFileData");
}

void ControllerConnectRoom::streamerDidReceiveBinaryData(const std::string& data, int32_t length) {
    for (const auto& delegate : liveDelegates())
        delegate->streamerDidReceiveBinaryData(data, length);
}
