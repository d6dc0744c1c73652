#pragma once

#include "Bridge/ConnectionStats.h"
#include "Bridge/StreamerStates.h"

#include <cstdint>
#include <optional>
#include <string>

// What the bridge delivers from the engine, always on the main thread, to the object registered under a handle.
// Every method has an empty default: an implementer overrides only the callbacks it cares about. Data arrives as
// bytes held in a std::string.
class StreamerDelegate {
public:
    virtual ~StreamerDelegate() = default;

    // Kind 0 is a video track, 1 any other kind.
    virtual void streamerDidReciveMediaTrackType(int64_t type, uint32_t trackIndex) { (void)type, (void)trackIndex; }
    virtual void streamerFrameChange(int32_t frameChange, int32_t videoFrameContent, int32_t sourceID,
                                     uint32_t videoTrackIndex, streamer::ViewPortModel viewPort, uint64_t handle) {
        (void)frameChange, (void)videoFrameContent, (void)sourceID, (void)videoTrackIndex, (void)viewPort, (void)handle;
    }
    virtual void streamerConnectionControlledRoomState(streamer::ConnectionControlledRoomState state, int32_t errorCode,
                                                       uint64_t handle) {
        (void)state, (void)errorCode, (void)handle;
    }
    virtual void streamerConnectionControlledPeerState(streamer::ConnectionPeerConnectionState state, int32_t errorCode,
                                                       uint64_t handle) {
        (void)state, (void)errorCode, (void)handle;
    }
    virtual void streamerConnectionControllerRoomState(streamer::ConnectionControllerRoomState state, int32_t errorCode,
                                                       uint64_t handle) {
        (void)state, (void)errorCode, (void)handle;
    }
    virtual void streamerConnectionControllerPeerState(streamer::ConnectionPeerConnectionState state, int32_t errorCode,
                                                       uint64_t handle) {
        (void)state, (void)errorCode, (void)handle;
    }
    virtual void streamerPush(const std::string& text) { (void)text; }
    virtual void streamerUpdateConnectInfo(const ConnectionStats& stats) { (void)stats; }
    virtual void streamerOnNatInfo(const std::string& text) { (void)text; }
    // No engine callback delivers it.
    virtual void streamerOnIceSelectedCandidatePairChangedInfo(const std::string& text) { (void)text; }
    virtual void streamerDidReceiveEventReport(const std::string& event, int32_t eventLength,
                                               const std::optional<std::string>& json, int32_t jsonLength) {
        (void)event, (void)eventLength, (void)json, (void)jsonLength;
    }
    virtual void streamerDidReceiveDualNegotiateCapability(const std::string& json) { (void)json; }
    virtual void streamerDidReceiveBinaryData(const std::string& data, int32_t length) { (void)data, (void)length; }
    virtual void streamerDidReceiveControlData(const std::string& data, int32_t length) { (void)data, (void)length; }
    virtual void streamerDidReceiveTextData(const std::string& data, int32_t length) { (void)data, (void)length; }
    virtual void streamerDidReceiveFileData(const std::string& data, int32_t length) { (void)data, (void)length; }
};
