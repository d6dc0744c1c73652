#include "tests/Quarn/RawMember.h"

#include "Quarn/Wire/ByteReader.h"
#include "Quarn/Wire/ByteWriter.h"
#include "Quarn/Wire/SignalAddress.h"

using namespace quarn::wire;

RawMember::RawMember(const std::string& address) {
    const auto parsed = SignalAddress::parse(address);
    socket_ = FrameSocket::connect(parsed->host, parsed->port, std::chrono::seconds(5));
}

RawMember::RawMember(const std::string& address, Side side, const std::string& token) : RawMember(address) {
    if (!socket_)
        return;
    const uint8_t op = uint8_t(BrokerOp::login);
    const uint8_t sideByte = uint8_t(side);
    socket_->send(kBroker, {{&op, 1}, {&sideByte, 1}, {token.data(), token.size()}});
    if (auto frame = next(); frame && frame->channel == kBroker && frame->payload.size() == 5 &&
                             frame->payload[0] == uint8_t(BrokerOp::loggedIn)) {
        ByteReader reader(frame->payload.data() + 1, 4);
        memberId_ = reader.u32();
    }
}

std::optional<Frame> RawMember::next() {
    Frame frame;
    if (!socket_ || socket_->read(frame, std::chrono::seconds(5)) != FrameSocket::ReadResult::frame)
        return std::nullopt;
    return frame;
}

std::optional<uint32_t> RawMember::awaitPeerOp(PeerOp op, std::vector<uint8_t>* body) {
    while (auto frame = next()) {
        if (frame->channel != kPeer || frame->payload.size() < 5)
            continue;
        ByteReader reader(frame->payload.data(), frame->payload.size());
        const uint32_t member = reader.u32();
        if (static_cast<PeerOp>(reader.u8()) != op)
            continue;
        if (body)
            body->assign(reader.current(), reader.current() + reader.remaining());
        return member;
    }
    return std::nullopt;
}

void RawMember::sendPeerOp(uint32_t member, PeerOp op, const std::vector<uint8_t>& body) {
    auto payload = ByteWriter().u32(member).u8(uint8_t(op)).raw(body.data(), body.size()).take();
    socket_->send(kPeer, payload.data(), payload.size());
}

std::optional<uint32_t> RawMember::acceptConnect() {
    const auto member = awaitPeerOp(PeerOp::connect);
    if (!member)
        return std::nullopt;
    sendPeerOp(*member, PeerOp::answer, {});
    for (uint8_t channel = kControl; channel <= kFile; ++channel) {
        sendPeerOp(*member, PeerOp::openAck, {channel});
        sendPeerOp(*member, PeerOp::open, {channel});
    }
    return member;
}

void RawMember::sendRaw(uint8_t channel, const std::vector<uint8_t>& payload) {
    socket_->send(channel, payload.data(), payload.size());
}
