#include "Quarn/Engine/ControllerRoom.h"
#include "Quarn/Engine/RenderTargets.h"
#include "Quarn/Wire/ByteReader.h"
#include "Quarn/Wire/ByteWriter.h"

namespace quarn {

void ControllerRoom::onFrame(wire::Frame& frame) {
    switch (frame.channel) {
    case wire::kBroker:
        handleBroker(frame);
        break;
    case wire::kPeer:
        handlePeer(frame);
        break;
    case wire::kVideo:
        handleVideo(frame);
        break;
    default:
        if (wire::isDataChannel(frame.channel))
            handleData(frame);
        break;
    }
}

void ControllerRoom::handleBroker(wire::Frame& frame) {
    wire::ByteReader reader(frame.payload.data(), frame.payload.size());
    switch (static_cast<wire::BrokerOp>(reader.u8())) {
    case wire::BrokerOp::push:
        postText(callbacks_.OnSignalPush, reader.rest());
        break;
    case wire::BrokerOp::peerLeft:
    case wire::BrokerOp::peerAbsent: {
        std::lock_guard lock(mutex_);
        if (phase_ != Phase::idle)
            endSession(ConnectionPeerError, QuarnPeerConnectionFailed);
        break;
    }
    default:
        break;
    }
}

void ControllerRoom::handlePeer(wire::Frame& frame) {
    wire::ByteReader reader(frame.payload.data(), frame.payload.size());
    const auto op = static_cast<wire::PeerOp>(reader.u8());
    std::lock_guard lock(mutex_);
    if (phase_ == Phase::idle)
        return;
    switch (op) {
    case wire::PeerOp::answer:
        answer_ = reader.rest();
        break;
    case wire::PeerOp::open: {
        const uint8_t channel = reader.u8();
        if (!reader.ok() || !wire::isDataChannel(channel))
            return;
        peerOpened_ |= uint8_t(1u << (channel - wire::kControl));
        sendPeer(wire::PeerOp::openAck, {channel});
        completeIfOpen();
        break;
    }
    case wire::PeerOp::openAck: {
        const uint8_t channel = reader.u8();
        if (!reader.ok() || !wire::isDataChannel(channel))
            return;
        ownAcked_ |= uint8_t(1u << (channel - wire::kControl));
        completeIfOpen();
        break;
    }
    case wire::PeerOp::trackAdd:
    case wire::PeerOp::trackRemove: {
        const uint32_t kind = reader.u8();
        const uint32_t index = reader.u32();
        if (!reader.ok() || phase_ != Phase::connected || kind > QuarnTrackAudio)
            return;
        const bool added = op == wire::PeerOp::trackAdd;
        const bool changed = added ? tracks_.emplace(kind, index).second : tracks_.erase({kind, index}) > 0;
        if (!changed)
            return;
        if (kind == QuarnTrackVideo) {
            if (added) {
                stats().addTrack(index);
            } else {
                stats().removeTrack(index);
                std::lock_guard renderLock(renderMutex_);
                heldFrames_.erase(index);
            }
        }
        postTrack(added, kind, index);
        break;
    }
    case wire::PeerOp::hangup:
        endSession(ConnectionPeerDisconnected, 0);
        break;
    case wire::PeerOp::reject: {
        const int32_t code = reader.i32();
        endSession(ConnectionPeerError, reader.ok() && code != 0 ? code : QuarnPeerConnectionFailed);
        break;
    }
    default:
        break;
    }
}

void ControllerRoom::handleData(wire::Frame& frame) {
    if (!connected_.load())
        return;
    QuarnDataCallback callback = nullptr;
    switch (frame.channel) {
    case wire::kControl:
        callback = callbacks_.OnReceiveControlData;
        break;
    case wire::kText:
        callback = callbacks_.OnReceiveTextData;
        break;
    case wire::kBinary:
        callback = callbacks_.OnReceiveBinaryData;
        break;
    case wire::kFile:
        callback = callbacks_.OnReceiveFileData;
        break;
    default:
        break;
    }
    stats().recordBytes(frame.payload.size());
    if (!callback)
        return;
    const size_t size = frame.payload.size();
    callbacks().post(
        [callback, handle = handle(), data = std::move(frame.payload)] {
            callback(handle, data.data(), static_cast<int32_t>(data.size()));
        },
        CallbackQueue::Kind::data, size);
}

void ControllerRoom::handleVideo(wire::Frame& frame) {
    if (!connected_.load() || frame.payload.size() < wire::kVideoHeaderSize)
        return;
    wire::ByteReader reader(frame.payload.data(), frame.payload.size());
    const uint32_t track = reader.u32();
    const uint32_t width = reader.u32();
    const uint32_t height = reader.u32();
    if (width == 0 || height == 0 || uint64_t(width) * height * 4 != reader.remaining())
        return;
    stats().recordFrame(track, frame.payload.size());
    {
        std::lock_guard lock(renderMutex_);
        auto found = renders_.find(track);
        if (found == renders_.end() || !found->second.active) {
            heldFrames_[track] = HeldFrame{width, height, std::move(frame.payload)};
            return;
        }
    }
    postPaint(track, width, height, std::move(frame.payload));
}

void ControllerRoom::postPaint(uint32_t track, uint32_t width, uint32_t height, std::vector<uint8_t> payload) {
    const size_t size = payload.size();
    callbacks().post([this, track, width, height, data = std::move(payload)] { paint(track, data, width, height); },
                     CallbackQueue::Kind::video, size);
}

void ControllerRoom::dropHeldFrames() {
    std::lock_guard lock(renderMutex_);
    heldFrames_.clear();
}

void ControllerRoom::paint(uint32_t track, const std::vector<uint8_t>& payload, uint32_t width, uint32_t height) {
    void* view = nullptr;
    uint32_t flag = 0;
    int32_t report = 0;
    {
        std::lock_guard lock(renderMutex_);
        auto found = renders_.find(track);
        if (found == renders_.end() || !found->second.active)
            return;
        Render& render = found->second;
        view = render.view;
        flag = render.flag;
        if (render.width != width || render.height != height) {
            render.width = width;
            render.height = height;
            report = ++render.reports;
        }
    }
    if (report > 0 && callbacks_.OnFrameChange) {
        const ViewPortModel viewPort{0, 0, float(width), float(height), 0, 0};
        callbacks_.OnFrameChange(handle(), report, 1, 0, track, &viewPort);
    }
    if (view)
        RenderTargets::shared().paint(view, handle(), track, flag, payload.data() + wire::kVideoHeaderSize, width,
                                      height);
}

} // namespace quarn
