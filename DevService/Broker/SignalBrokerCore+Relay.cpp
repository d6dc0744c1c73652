#include "DevService/Broker/SignalBrokerCore.h"
#include "Quarn/Wire/ByteReader.h"
#include "Quarn/Wire/ByteWriter.h"
#include "Quarn/Wire/WireProtocol.h"

using quarn::wire::BrokerOp;
using quarn::wire::ByteReader;
using quarn::wire::ByteWriter;
using quarn::wire::Frame;
using quarn::wire::PeerOp;

// A controller's frames go to the room's controlled member, marked with the controller's member id.
void SignalBroker::Core::relayFromController(Member& member, Frame& frame) {
    std::shared_ptr<Member> target;
    {
        std::lock_guard lock(mutex);
        if (!member.joined)
            return;
        auto room = rooms.find(member.roomId);
        if (room != rooms.end())
            target = room->second.controlled;
    }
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
    {
        std::lock_guard lock(mutex);
        auto room = rooms.find(member.roomId);
        if (!member.joined || room == rooms.end() || room->second.controlled.get() != &member)
            return;
        auto found = room->second.controllers.find(targetId);
        if (found != room->second.controllers.end())
            target = found->second;
    }
    if (target)
        target->socket->send(frame.channel, reader.current(), reader.remaining());
}
