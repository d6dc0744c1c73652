#pragma once

#include "Quarn/Engine/RoomLink.h"
#include "Quarn/Wire/ByteReader.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace quarn {

// A room of the controlled side: created by its owner, accepts the controllers that connect to it (each a peer
// with a handle of its own), answers their channel opening, and sends data, tracks and frames to them.
class ControlledRoom final : public RoomLink {
public:
    ControlledRoom(Context context, const ControlledCallback& callbacks, std::function<uint32_t()> newHandle);

    [[nodiscard]] int32_t sendData(uint32_t peer, uint32_t channel, const uint8_t* data, uint32_t length);
    [[nodiscard]] int32_t addMediaTrack(uint32_t kind, uint32_t index);
    [[nodiscard]] int32_t removeMediaTrack(uint32_t kind, uint32_t index);
    [[nodiscard]] int32_t publishVideoFrame(uint32_t peer, uint32_t track, const uint8_t* rgba, uint32_t width,
                                            uint32_t height, uint32_t stride);
    [[nodiscard]] int32_t disconnectPeer(uint32_t peer);
    [[nodiscard]] int32_t setNegotiateCapability(const char* json);
    [[nodiscard]] int32_t setConnectAnswer(int32_t code);

protected:
    void onLinkEvent(LinkEvent event, int32_t code, bool again) override;
    void onFrame(wire::Frame& frame) override;
    void onLinkLost(bool kicked) override;
    void deliverStats(std::string json) override;

private:
    static constexpr uint8_t kAllChannels = 0x0f;

    struct Peer {
        uint32_t handle = 0;
        bool connected = false;
        uint8_t ownAcked = 0;
        uint8_t peerOpened = 0;
    };

    void handleBroker(wire::Frame& frame);
    void handlePeer(uint32_t member, wire::ByteReader& reader);
    void handleData(uint32_t member, uint8_t channel, wire::Frame& frame);
    // Under mutex_. The peer leaves the map; its owner is told.
    void removePeer(std::map<uint32_t, Peer>::iterator peer);
    void completeIfOpen(uint32_t member, Peer& peer);
    // Under mutex_: the members a send to `peer` (0 = every connected peer) goes to; empty when none qualifies.
    [[nodiscard]] std::vector<uint32_t> targets(uint32_t peer) const;
    bool sendTo(uint32_t member, uint8_t channel, std::initializer_list<wire::FrameSocket::Part> parts,
                LinkWriter::Mode mode = LinkWriter::Mode::immediate);
    void sendPeerOp(uint32_t member, wire::PeerOp op, const std::vector<uint8_t>& body);
    void postPeerChange(uint32_t peer, uint32_t state, std::vector<uint8_t> appData, std::string controlId);

    const ControlledCallback callbacks_;
    const std::function<uint32_t()> newHandle_;
    mutable std::mutex mutex_;
    std::map<uint32_t, Peer> peers_; // by broker member id
    std::set<std::pair<uint32_t, uint32_t>> tracks_;
    std::string capability_;
    int32_t connectAnswer_ = 0;
};

} // namespace quarn
