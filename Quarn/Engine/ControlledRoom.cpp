#include "Quarn/Engine/ControlledRoom.h"

#include "Quarn/Engine/NegotiationText.h"
#include "Quarn/Wire/ByteReader.h"
#include "Quarn/Wire/ByteWriter.h"

#include <rapidjson/document.h>

namespace quarn {

ControlledRoom::ControlledRoom(Context context, const ControlledCallback& callbacks,
                               std::function<uint32_t()> newHandle)
    : RoomLink(std::move(context)), callbacks_(callbacks), newHandle_(std::move(newHandle)),
      capability_(defaultNegotiateCapability()) {}

int32_t ControlledRoom::sendData(uint32_t peer, uint32_t channel, const uint8_t* data, uint32_t length) {
    if (!wire::isDataChannel(static_cast<uint8_t>(channel)) || channel > wire::kFile || (!data && length > 0) ||
        length > wire::kMaxPayload - 4)
        return QuarnInvalidFormat;
    std::vector<uint32_t> members;
    {
        std::lock_guard lock(mutex_);
        members = targets(peer);
    }
    if (members.empty())
        return QuarnDataChannelNotReady;
    if (linkSilent())
        return QuarnSendControlDataFailed;
    for (uint32_t member : members) {
        if (!sendTo(member, static_cast<uint8_t>(channel), {{data, length}}, LinkWriter::Mode::bounded))
            return QuarnSendControlDataFailed;
    }
    stats().recordBytes(length);
    return QuarnSuccess;
}

int32_t ControlledRoom::addMediaTrack(uint32_t kind, uint32_t index) {
    if (kind > QuarnTrackAudio)
        return QuarnInvalidFormat;
    std::lock_guard lock(mutex_);
    if (!tracks_.emplace(kind, index).second)
        return QuarnSuccess;
    if (kind == QuarnTrackVideo)
        stats().addTrack(index);
    for (uint32_t member : targets(0))
        sendPeerOp(member, wire::PeerOp::trackAdd, wire::ByteWriter().u8(uint8_t(kind)).u32(index).take());
    return QuarnSuccess;
}

int32_t ControlledRoom::removeMediaTrack(uint32_t kind, uint32_t index) {
    std::lock_guard lock(mutex_);
    if (tracks_.erase({kind, index}) == 0)
        return QuarnMediaStreamRemoveFailed;
    if (kind == QuarnTrackVideo)
        stats().removeTrack(index);
    for (uint32_t member : targets(0))
        sendPeerOp(member, wire::PeerOp::trackRemove, wire::ByteWriter().u8(uint8_t(kind)).u32(index).take());
    return QuarnSuccess;
}

int32_t ControlledRoom::publishVideoFrame(uint32_t peer, uint32_t track, const uint8_t* rgba, uint32_t width,
                                          uint32_t height, uint32_t stride) {
    const uint64_t row = uint64_t(width) * 4;
    if (!rgba || width == 0 || height == 0 || stride < row ||
        row * height + wire::kVideoHeaderSize + 4 > wire::kMaxPayload)
        return QuarnInvalidResolution;
    std::vector<uint32_t> members;
    {
        std::lock_guard lock(mutex_);
        if (!tracks_.count({QuarnTrackVideo, track}))
            return QuarnUnknownVideoTrackName;
        members = targets(peer);
    }
    if (members.empty())
        return QuarnDataChannelNotReady;
    std::vector<uint8_t> packed;
    const uint8_t* pixels = rgba;
    if (stride != row) {
        packed.resize(row * height);
        for (uint32_t y = 0; y < height; ++y)
            std::copy_n(rgba + uint64_t(y) * stride, row, packed.data() + y * row);
        pixels = packed.data();
    }
    const auto header = wire::ByteWriter().u32(track).u32(width).u32(height).take();
    for (uint32_t member : members) {
        if (!sendTo(member, wire::kVideo, {{header.data(), header.size()}, {pixels, size_t(row * height)}},
                    LinkWriter::Mode::bounded))
            return QuarnMediaStreamPushFailed;
        stats().recordFrame(track, header.size() + row * height);
    }
    return QuarnSuccess;
}

int32_t ControlledRoom::disconnectPeer(uint32_t peer) {
    std::lock_guard lock(mutex_);
    for (auto it = peers_.begin(); it != peers_.end(); ++it) {
        if (it->second.handle == peer) {
            sendPeerOp(it->first, wire::PeerOp::hangup, {});
            removePeer(it);
            return QuarnSuccess;
        }
    }
    return QuarnUnknownHandle;
}

int32_t ControlledRoom::setNegotiateCapability(const char* json) {
    rapidjson::Document document;
    if (!json || document.Parse(json).HasParseError() || !document.IsObject())
        return QuarnInvalidFormat;
    std::lock_guard lock(mutex_);
    capability_ = json;
    return QuarnSuccess;
}

int32_t ControlledRoom::setConnectAnswer(int32_t code) {
    std::lock_guard lock(mutex_);
    connectAnswer_ = code;
    return QuarnSuccess;
}

void ControlledRoom::onLinkEvent(LinkEvent event, int32_t code, bool) {
    auto post = [this](uint32_t state, int32_t error) {
        if (auto callback = callbacks_.OnRoomState)
            callbacks().post([callback, handle = handle(), state, error] { callback(handle, state, error); });
    };
    switch (event) {
    case LinkEvent::connecting:
        post(ConnectionControlledRoomCreating, 0);
        break;
    case LinkEvent::up:
        post(ConnectionControlledRoomCreated, 0);
        break;
    case LinkEvent::failed:
        post(ConnectionControlledRoomLost, code);
        break;
    case LinkEvent::kicked:
        post(ConnectionControlledRoomKickOut, code);
        break;
    }
}

void ControlledRoom::onLinkLost(bool) {
    std::lock_guard lock(mutex_);
    while (!peers_.empty())
        removePeer(peers_.begin());
}

void ControlledRoom::deliverStats(std::string json) {
    if (auto callback = callbacks_.OnQosStats)
        callbacks().post([callback, handle = handle(), json = std::move(json)] { callback(handle, json.c_str()); });
}

void ControlledRoom::onFrame(wire::Frame& frame) {
    if (frame.channel == wire::kBroker) {
        handleBroker(frame);
        return;
    }
    if (frame.payload.size() < 4)
        return;
    wire::ByteReader reader(frame.payload.data(), frame.payload.size());
    const uint32_t member = reader.u32();
    if (frame.channel == wire::kPeer)
        handlePeer(member, reader);
    else if (wire::isDataChannel(frame.channel))
        handleData(member, frame.channel, frame);
}

void ControlledRoom::handleBroker(wire::Frame& frame) {
    wire::ByteReader reader(frame.payload.data(), frame.payload.size());
    switch (static_cast<wire::BrokerOp>(reader.u8())) {
    case wire::BrokerOp::push:
        if (auto callback = callbacks_.OnSignalPush)
            callbacks().post([callback, handle = handle(), text = reader.rest()] { callback(handle, text.c_str()); });
        break;
    case wire::BrokerOp::peerLeft: {
        const uint32_t member = reader.u32();
        std::lock_guard lock(mutex_);
        if (auto found = peers_.find(member); reader.ok() && found != peers_.end())
            removePeer(found);
        break;
    }
    default:
        break;
    }
}

void ControlledRoom::handlePeer(uint32_t member, wire::ByteReader& reader) {
    const auto op = static_cast<wire::PeerOp>(reader.u8());
    std::lock_guard lock(mutex_);
    auto found = peers_.find(member);
    switch (op) {
    case wire::PeerOp::connect: {
        const uint32_t appLength = reader.u32();
        const uint8_t* app = reader.bytes(appLength);
        if (!reader.ok())
            return;
        std::vector<uint8_t> appData(app, app + appLength);
        std::string controlId = reader.rest();
        // A controller that connects again starts over: its earlier session ends first.
        if (found != peers_.end())
            removePeer(found);
        if (connectAnswer_ != 0) {
            sendPeerOp(member, wire::PeerOp::reject, wire::ByteWriter().i32(connectAnswer_).take());
            return;
        }
        Peer& peer = peers_[member];
        peer.handle = newHandle_();
        logLine("peer " + std::to_string(peer.handle) + " connecting");
        postPeerChange(peer.handle, ConnectionPeerConnecting, std::move(appData), std::move(controlId));
        sendPeerOp(member, wire::PeerOp::answer, std::vector<uint8_t>(capability_.begin(), capability_.end()));
        for (uint8_t channel = wire::kControl; channel <= wire::kFile; ++channel)
            sendPeerOp(member, wire::PeerOp::open, {channel});
        break;
    }
    case wire::PeerOp::open:
    case wire::PeerOp::openAck: {
        const uint8_t channel = reader.u8();
        if (found == peers_.end() || !reader.ok() || !wire::isDataChannel(channel))
            return;
        const uint8_t bit = uint8_t(1u << (channel - wire::kControl));
        if (op == wire::PeerOp::open) {
            found->second.peerOpened |= bit;
            sendPeerOp(member, wire::PeerOp::openAck, {channel});
        } else {
            found->second.ownAcked |= bit;
        }
        completeIfOpen(member, found->second);
        break;
    }
    case wire::PeerOp::hangup:
        if (found != peers_.end())
            removePeer(found);
        break;
    default:
        break;
    }
}

void ControlledRoom::handleData(uint32_t member, uint8_t channel, wire::Frame& frame) {
    uint32_t peer = 0;
    {
        std::lock_guard lock(mutex_);
        auto found = peers_.find(member);
        if (found == peers_.end() || !found->second.connected)
            return;
        peer = found->second.handle;
    }
    QuarnDataCallback slot = nullptr;
    switch (channel) {
    case wire::kControl:
        slot = callbacks_.OnReceiveControlData;
        break;
    case wire::kText:
        slot = callbacks_.OnReceiveTextData;
        break;
    case wire::kBinary:
        slot = callbacks_.OnReceiveBinaryData;
        break;
    default:
        slot = callbacks_.OnReceiveFileData;
        break;
    }
    const QuarnPeerDataCallback perPeer = callbacks_.OnReceiveDataChannel;
    stats().recordBytes(frame.payload.size());
    if (!slot && !perPeer)
        return;
    const size_t size = frame.payload.size();
    callbacks().post(
        [slot, perPeer, handle = handle(), peer, channel, data = std::move(frame.payload)] {
            const uint8_t* bytes = data.data() + 4;
            const auto length = static_cast<int32_t>(data.size() - 4);
            if (slot)
                slot(handle, bytes, length);
            if (perPeer)
                perPeer(handle, peer, channel, bytes, length);
        },
        CallbackQueue::Kind::data, size);
}

void ControlledRoom::removePeer(std::map<uint32_t, Peer>::iterator peer) {
    const uint32_t handle = peer->second.handle;
    peers_.erase(peer);
    logLine("peer " + std::to_string(handle) + " gone");
    postPeerChange(handle, ConnectionPeerDisconnected, {}, {});
}

void ControlledRoom::completeIfOpen(uint32_t member, Peer& peer) {
    if (peer.connected || peer.ownAcked != kAllChannels || peer.peerOpened != kAllChannels)
        return;
    peer.connected = true;
    logLine("peer " + std::to_string(peer.handle) + " connected");
    postPeerChange(peer.handle, ConnectionPeerConnected, {}, {});
    // Tracks follow the opening on the same link, so the controller always sees its session up first.
    for (const auto& [kind, index] : tracks_)
        sendPeerOp(member, wire::PeerOp::trackAdd, wire::ByteWriter().u8(uint8_t(kind)).u32(index).take());
}

std::vector<uint32_t> ControlledRoom::targets(uint32_t peer) const {
    std::vector<uint32_t> members;
    for (const auto& [member, entry] : peers_) {
        if (entry.connected && (peer == 0 || entry.handle == peer))
            members.push_back(member);
    }
    return members;
}

bool ControlledRoom::sendTo(uint32_t member, uint8_t channel, std::initializer_list<wire::FrameSocket::Part> parts,
                            LinkWriter::Mode mode) {
    const auto prefix = wire::ByteWriter().u32(member).take();
    switch (parts.size()) {
    case 1:
        return send(channel, {{prefix.data(), 4}, parts.begin()[0]}, mode);
    case 2:
        return send(channel, {{prefix.data(), 4}, parts.begin()[0], parts.begin()[1]}, mode);
    default:
        return false;
    }
}

void ControlledRoom::sendPeerOp(uint32_t member, wire::PeerOp op, const std::vector<uint8_t>& body) {
    const uint8_t code = static_cast<uint8_t>(op);
    sendTo(member, wire::kPeer, {{&code, 1}, {body.data(), body.size()}});
}

void ControlledRoom::postPeerChange(uint32_t peer, uint32_t state, std::vector<uint8_t> appData,
                                    std::string controlId) {
    const QuarnPeerAppDataCallback appSlot = callbacks_.OnAppData;
    const QuarnStateCallback stateSlot = callbacks_.OnPeerConnectionState;
    if (!appSlot && !stateSlot)
        return;
    callbacks().post([appSlot, stateSlot, handle = handle(), peer, state, appData = std::move(appData),
                      controlId = std::move(controlId)] {
        if (appSlot)
            appSlot(handle, peer, state, appData.empty() ? nullptr : appData.data(),
                    static_cast<int32_t>(appData.size()), controlId.empty() ? nullptr : controlId.c_str());
        if (stateSlot)
            stateSlot(handle, state, 0);
    });
}

} // namespace quarn
