#include "DevService/Broker/SignalBrokerCore.h"
#include "Quarn/Wire/ByteReader.h"
#include "Quarn/Wire/ByteWriter.h"
#include "Quarn/Wire/WireProtocol.h"

#include <optional>

using quarn::wire::BrokerOp;
using quarn::wire::ByteReader;
using quarn::wire::ByteWriter;
using quarn::wire::Frame;
using quarn::wire::PeerOp;

namespace {

std::optional<PeerOp> peerOp(const Frame& frame, size_t offset) {
    if (frame.channel != quarn::wire::kPeer || frame.payload.size() <= offset)
        return std::nullopt;
    return static_cast<PeerOp>(frame.payload[offset]);
}

} // namespace

// A controller's frames go to the room's controlled member, marked with the controller's member id.
void SignalBroker::Core::relayFromController(Member& member, Frame& frame) {
    std::shared_ptr<Member> target;
    std::vector<SessionEvent> ended;
    {
        std::lock_guard lock(mutex);
        if (!member.joined)
            return;
        auto room = rooms.find(member.roomId);
        if (room != rooms.end())
            target = room->second.controlled;
        // A new connect ends the running session; the next one starts with the device's answer.
        if (const auto op = peerOp(frame, 0); op == PeerOp::connect || op == PeerOp::hangup) {
            endSession(member, ended);
            if (op == PeerOp::connect && target) {
                ByteReader reader(frame.payload.data() + 1, frame.payload.size() - 1);
                const uint32_t length = reader.u32();
                const uint8_t* data = reader.bytes(length);
                if (reader.ok())
                    member.connecting = std::string(reinterpret_cast<const char*>(data), length);
            }
        }
        if (target && target->held)
            target.reset();
    }
    report(ended);
    if (!target) {
        const bool connecting = frame.channel == quarn::wire::kPeer && !frame.payload.empty() &&
                                static_cast<PeerOp>(frame.payload[0]) == PeerOp::connect;
        if (connecting)
            sendBrokerOp(*member.socket, uint8_t(BrokerOp::peerAbsent), {});
        return;
    }
    const auto prefix = ByteWriter().u32(member.id).take();
    target->socket->send(frame.channel, {{prefix.data(), prefix.size()}, {frame.payload.data(), frame.payload.size()}});
}

// The controlled member names the controller each frame is for; only controllers of its own room are reachable.
void SignalBroker::Core::relayFromControlled(Member& member, Frame& frame) {
    if (frame.payload.size() < 4)
        return;
    ByteReader reader(frame.payload.data(), frame.payload.size());
    const uint32_t targetId = reader.u32();
    std::shared_ptr<Member> target;
    std::vector<SessionEvent> events;
    {
        std::lock_guard lock(mutex);
        auto room = rooms.find(member.roomId);
        if (!member.joined || room == rooms.end() || room->second.controlled.get() != &member)
            return;
        auto found = room->second.controllers.find(targetId);
        if (found != room->second.controllers.end())
            target = found->second;
        if (const auto op = peerOp(frame, 4); target && op) {
            if (*op == PeerOp::answer && target->connecting) {
                target->session = std::move(target->connecting);
                target->connecting.reset();
                events.push_back(
                    {{target->roomId, target->token, target->id, *target->session, ++lastSessionOrder}, true});
            } else if (*op == PeerOp::reject || *op == PeerOp::hangup) {
                endSession(*target, events);
            }
        }
        if (target && target->held)
            target.reset();
    }
    report(events);
    if (target)
        target->socket->send(frame.channel, reader.current(), reader.remaining());
}
