#pragma once

#include "Quarn/Wire/FrameSocket.h"
#include "Quarn/Wire/WireProtocol.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A room member that speaks the wire directly, to play a peer that misbehaves in a chosen way.
class RawMember final {
public:
    RawMember(const std::string& address, quarn::wire::Side side, const std::string& token);

    // Connected without logging in.
    explicit RawMember(const std::string& address);

    [[nodiscard]] bool loggedIn() const { return memberId_ != 0; }
    [[nodiscard]] uint32_t memberId() const { return memberId_; }
    // The next frame (5 s at most).
    std::optional<quarn::wire::Frame> next();
    // Skips frames until a peer operation of that kind arrives; answers the controller's member id it came from.
    std::optional<uint32_t> awaitPeerOp(quarn::wire::PeerOp op, std::vector<uint8_t>* body = nullptr);
    void sendPeerOp(uint32_t member, quarn::wire::PeerOp op, const std::vector<uint8_t>& body);
    // As a device: waits for a controller's connect and opens the four channels both ways; its member id.
    std::optional<uint32_t> acceptConnect();
    void sendRaw(uint8_t channel, const std::vector<uint8_t>& payload);

private:
    std::unique_ptr<quarn::wire::FrameSocket> socket_;
    uint32_t memberId_ = 0;
};
