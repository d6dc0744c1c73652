#include "Quarn/Engine/ControllerRoom.h"

#include "Quarn/Engine/NegotiationText.h"
#include "Quarn/Wire/ByteWriter.h"

#include <optional>

namespace quarn {

ControllerRoom::ControllerRoom(Context context, const ControllerCallback& callbacks)
    : RoomLink(std::move(context)), callbacks_(callbacks) {}

int32_t ControllerRoom::connect(const ConnectParams* params) {
    std::unique_lock lock(mutex_);
    if (!linkUp())
        return QuarnConnectionNotReady;
    if (phase_ != Phase::idle)
        sendPeer(wire::PeerOp::hangup, {});
    const uint32_t session = ++session_;
    phase_ = Phase::connecting;
    connected_.store(false);
    ownAcked_ = 0;
    peerOpened_ = 0;
    answer_.clear();
    tracks_.clear();
    dropHeldFrames();
    connectStarted_ = std::chrono::steady_clock::now();

    wire::ByteWriter body;
    const uint32_t appLength = params && params->app_data ? params->app_data_length : 0;
    body.u32(appLength);
    if (appLength > 0)
        body.raw(params->app_data, appLength);
    if (params && params->control_id)
        body.raw(params->control_id, params->control_id_length);
    postPeerState(ConnectionPeerConnecting, 0);
    sendPeer(wire::PeerOp::connect, body.bytes());
    for (uint8_t channel = wire::kControl; channel <= wire::kFile; ++channel)
        sendPeer(wire::PeerOp::open, {channel});
    logLine("connect");

    callbacks().postAfter(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(10)),
                          [this, session] {
                              std::lock_guard guard(mutex_);
                              if (session_ != session || phase_ != Phase::connecting)
                                  return;
                              sendPeer(wire::PeerOp::hangup, {});
                              endSession(ConnectionPeerError, QuarnPeerConnectionFailed);
                          });
    return QuarnSuccess;
}

int32_t ControllerRoom::disconnect() {
    std::lock_guard lock(mutex_);
    if (phase_ == Phase::idle)
        return QuarnSuccess;
    sendPeer(wire::PeerOp::hangup, {});
    endSession(ConnectionPeerDisconnected, 0);
    logLine("disconnect");
    return QuarnSuccess;
}

int32_t ControllerRoom::startVideoRender(const VideoRenderConfig* config) {
    if (!config)
        return QuarnInvalidWindowParam;
    const uint32_t track = config->video_track_index;
    std::optional<HeldFrame> held;
    {
        std::lock_guard lock(renderMutex_);
        Render& render = renders_[track];
        // A new render reports its first frame again, whatever the size was before.
        render = Render{config->view, config->render_flag, true, 0, 0, 0};
        if (auto found = heldFrames_.find(track); found != heldFrames_.end()) {
            held = std::move(found->second);
            heldFrames_.erase(found);
        }
    }
    if (held)
        postPaint(track, held->width, held->height, std::move(held->payload));
    return QuarnSuccess;
}

int32_t ControllerRoom::stopVideoRender(uint32_t track) {
    std::lock_guard lock(renderMutex_);
    auto found = renders_.find(track);
    if (found == renders_.end())
        return QuarnUnknownVideoTrackName;
    renders_.erase(found);
    return QuarnSuccess;
}

int32_t ControllerRoom::startAudioRender(const uint32_t* track) {
    if (!track)
        return QuarnInitAudioRendererFailed;
    std::lock_guard lock(renderMutex_);
    audioRenders_.insert(*track);
    return QuarnSuccess;
}

int32_t ControllerRoom::stopAudioRender(uint32_t track) {
    std::lock_guard lock(renderMutex_);
    return audioRenders_.erase(track) ? QuarnSuccess : QuarnUnknownVideoTrackName;
}

int32_t ControllerRoom::sendData(uint8_t channel, const uint8_t* data, uint32_t length) {
    if (!connected_.load())
        return QuarnDataChannelNotReady;
    if (!data && length > 0)
        return QuarnInvalidFormat;
    if (length > wire::kMaxPayload)
        return QuarnInvalidFormat;
    // Refused rather than queued: the peer would get it all at once when the link comes back, or never.
    if (linkSilent())
        return QuarnSendControlDataFailed;
    return send(channel, {{data, length}}, LinkWriter::Mode::bounded) ? QuarnSuccess : QuarnSendControlDataFailed;
}

void ControllerRoom::onLinkEvent(LinkEvent event, int32_t code, bool) {
    auto post = [this](uint32_t state, int32_t error) {
        if (auto callback = callbacks_.OnRoomState)
            callbacks().post([callback, handle = handle(), state, error] { callback(handle, state, error); });
    };
    switch (event) {
    case LinkEvent::connecting:
        post(ConnectionControllerRoomLoggingIn, 0);
        break;
    case LinkEvent::up:
        post(ConnectionControllerRoomLoggedIn, 0);
        break;
    case LinkEvent::failed:
        post(ConnectionControllerRoomLogOut, code);
        break;
    case LinkEvent::kicked:
        post(ConnectionControllerRoomKickOut, code);
        break;
    }
}

void ControllerRoom::onLinkLost(bool kicked) {
    std::lock_guard lock(mutex_);
    if (phase_ == Phase::idle)
        return;
    // A kicked controller has been told so by the room state; its session simply ends.
    if (kicked)
        endSession(ConnectionPeerDisconnected, 0);
    else
        endSession(ConnectionPeerError, QuarnPeerConnectionFailed);
}

void ControllerRoom::deliverStats(std::string json) {
    postText(callbacks_.OnQosStats, std::move(json));
}

void ControllerRoom::endSession(uint32_t state, int32_t code) {
    ++session_;
    phase_ = Phase::idle;
    connected_.store(false);
    tracks_.clear();
    dropHeldFrames();
    postPeerState(state, code);
}

void ControllerRoom::completeIfOpen() {
    if (phase_ != Phase::connecting || ownAcked_ != kAllChannels || peerOpened_ != kAllChannels)
        return;
    phase_ = Phase::connected;
    connected_.store(true);
    {
        std::lock_guard lock(renderMutex_);
        for (auto& [track, render] : renders_) {
            render.width = 0;
            render.height = 0;
        }
    }
    const auto cost =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - connectStarted_)
            .count();
    logLine("connected in " + std::to_string(cost) + " ms");
    postPeerState(ConnectionPeerConnected, 0);
    postText(callbacks_.OnNatInfo, R"({"local":"127.0.0.1","remote":"127.0.0.1","type":"host","protocol":"tcp"})");
    postText(callbacks_.OnDualNegotiateCapability, negotiationText(answer_, config().localDisplayInfo));
    if (auto callback = callbacks_.OnEventReport) {
        callbacks().post([callback, handle = handle(), cost] {
            const std::string event = "peer_connected";
            const std::string json = "{\"cost_ms\":" + std::to_string(cost) + "}";
            callback(handle, event.c_str(), static_cast<int32_t>(event.size()), json.c_str(),
                     static_cast<int32_t>(json.size()));
        });
    }
}

void ControllerRoom::sendPeer(wire::PeerOp op, const std::vector<uint8_t>& body) {
    const uint8_t code = static_cast<uint8_t>(op);
    send(wire::kPeer, {{&code, 1}, {body.data(), body.size()}});
}

void ControllerRoom::postPeerState(uint32_t state, int32_t code) {
    if (auto callback = callbacks_.OnPeerConnectionState)
        callbacks().post([callback, handle = handle(), state, code] { callback(handle, state, code); });
}

void ControllerRoom::postText(QuarnTextCallback callback, std::string text) {
    if (callback)
        callbacks().post([callback, handle = handle(), text = std::move(text)] { callback(handle, text.c_str()); });
}

void ControllerRoom::postTrack(bool added, uint32_t kind, uint32_t index) {
    const std::string json = std::string("{\"type\":\"") + (kind == QuarnTrackVideo ? "video" : "audio") +
                             "\",\"track_index\":" + std::to_string(index) + "}";
    postText(added ? callbacks_.OnReceiveMediaTrack : callbacks_.OnRemoveMediaTrack, json);
}

} // namespace quarn
