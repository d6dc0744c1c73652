#pragma once

#include <cstdint>

// What travels between the engine and the signalling broker. Every frame is `u8 channel | u32 length | bytes`.
// Between the broker and a controlled member, frames of the relayed channels start with the u32 member id of the
// controlling peer they come from or go to; between the broker and a controller they carry no id.
namespace quarn::wire {

enum Channel : uint8_t {
    kBroker = 0, // to and from the broker itself: BrokerOp
    kControl = 1,
    kText = 2,
    kBinary = 3,
    kFile = 4,
    kVideo = 5, // u32 track | u32 width | u32 height | RGBA rows
    kPeer = 6,  // between the two engines of a session: PeerOp
};
inline constexpr uint8_t kChannelCount = 7;

[[nodiscard]] inline constexpr bool isRelayed(uint8_t channel) {
    return channel >= kControl && channel < kChannelCount;
}
[[nodiscard]] inline constexpr bool isDataChannel(uint8_t channel) {
    return channel >= kControl && channel <= kFile;
}

// A 4K RGBA frame with room to spare; anything longer is a broken or hostile peer.
inline constexpr uint32_t kMaxPayload = 64u << 20;
inline constexpr uint32_t kVideoHeaderSize = 12;

enum class Side : uint8_t { controller = 0, controlled = 1 };

enum class BrokerOp : uint8_t {
    login = 1,       // u8 side | token
    loggedIn = 2,    // u32 member id
    loginFailed = 3, // i32 code
    ping = 4,        // u64 stamp
    pong = 5,        // u64 stamp, echoed
    push = 6,        // UTF-8 text
    kick = 7,        // i32 code
    peerLeft = 8,    // to a controlled member: u32 member id of the controller; to a controller: the device left
    peerAbsent = 9,  // to a controller: its connect found no device in the room
};

enum class PeerOp : uint8_t {
    connect = 1,     // u32 length | app data | control id
    answer = 2,      // the controlled side's negotiation JSON
    open = 3,        // u8 channel
    openAck = 4,     // u8 channel
    trackAdd = 5,    // u8 kind | u32 index
    trackRemove = 6, // u8 kind | u32 index
    hangup = 7,
    reject = 8, // i32 code
};

} // namespace quarn::wire
