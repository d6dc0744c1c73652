#include "Proto/ReceivedPacket.h"

#include "Proto/PbCodec.h"
#include "Proto/PbUtf8.h"

ReceivedPacket ReceivedPacket::classify(std::string_view bytes) {
    ReceivedPacket packet;
    packet.envelope.emplace();
    if (!PbCodec::decode(bytes, *packet.envelope)) {
        packet.envelope.reset();
        if (PbUtf8::isValid(bytes)) {
            packet.text.emplace(bytes);
        }
        return packet;
    }
    if (packet.envelope->which_case() == VexoPb_Message::WHICH_NOT_SET && !bytes.empty() && PbUtf8::isValid(bytes)) {
        packet.text.emplace(bytes);
    }
    return packet;
}
