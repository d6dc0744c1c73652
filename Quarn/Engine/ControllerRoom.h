#pragma once

#include "Quarn/Engine/RoomLink.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace quarn {

// A room of the controlling side: logs in, connects to the room's controlled member, opens the four data
// channels both ways, then carries data, media tracks and video frames.
class ControllerRoom final : public RoomLink {
public:
    ControllerRoom(Context context, const ControllerCallback& callbacks);

    [[nodiscard]] int32_t connect(const ConnectParams* params);
    [[nodiscard]] int32_t disconnect();
    [[nodiscard]] int32_t startVideoRender(const VideoRenderConfig* config);
    [[nodiscard]] int32_t stopVideoRender(uint32_t track);
    [[nodiscard]] int32_t startAudioRender(const uint32_t* track);
    [[nodiscard]] int32_t stopAudioRender(uint32_t track);
    [[nodiscard]] int32_t sendData(uint8_t channel, const uint8_t* data, uint32_t length);

protected:
    void onLinkEvent(LinkEvent event, int32_t code, bool again) override;
    void onFrame(wire::Frame& frame) override;
    void onLinkLost(bool kicked) override;
    void deliverStats(std::string json) override;

private:
    enum class Phase { idle, connecting, connected };
    static constexpr uint8_t kAllChannels = 0x0f;

    struct Render {
        void* view = nullptr;
        uint32_t flag = 0;
        bool active = false;
        uint32_t width = 0;
        uint32_t height = 0;
        int32_t reports = 0;
    };

    void handleBroker(wire::Frame& frame);
    void handlePeer(wire::Frame& frame);
    void handleData(wire::Frame& frame);
    void handleVideo(wire::Frame& frame);
    void paint(uint32_t track, const std::vector<uint8_t>& payload, uint32_t width, uint32_t height);
    void postPaint(uint32_t track, uint32_t width, uint32_t height, std::vector<uint8_t> payload);
    void dropHeldFrames();
    // Under mutex_: ends the running session (if any) and reports `state`.
    void endSession(uint32_t state, int32_t code);
    void completeIfOpen();
    void sendPeer(wire::PeerOp op, const std::vector<uint8_t>& body);
    void postPeerState(uint32_t state, int32_t code);
    void postText(QuarnTextCallback callback, std::string text);
    void postTrack(bool added, uint32_t kind, uint32_t index);

    const ControllerCallback callbacks_;
    std::mutex mutex_;
    Phase phase_ = Phase::idle;
    std::atomic<bool> connected_{false};
    uint32_t session_ = 0;
    uint8_t ownAcked_ = 0;
    uint8_t peerOpened_ = 0;
    std::string answer_;
    std::set<std::pair<uint32_t, uint32_t>> tracks_;
    std::chrono::steady_clock::time_point connectStarted_{};

    std::mutex renderMutex_;
    std::map<uint32_t, Render> renders_;
    // The latest picture of a track whose render has not started: a decoder shows the first picture it got, and a
    // device that sends only on change may send no other.
    struct HeldFrame {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> payload;
    };
    std::map<uint32_t, HeldFrame> heldFrames_;
    std::set<uint32_t> audioRenders_;
};

} // namespace quarn
