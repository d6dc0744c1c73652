/*
 * Takes the streamer's reports for a room, updates the room's state from them and forwards them to
 * the live delegates. The room and peer state reports count only for the link's current handle;
 * they also move the link phase, answer waiting callers and, for the peer, switch probing. Most of
 * the others are plain forwards, but a media track report also stores the index that
 * startConnect() and the audio rendering use later.
 */
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/ControllerRoom/ProbingViewModel.h"
#include "Common/Log/Log.h"

using streamer::ConnectionControllerRoomState;
using streamer::ConnectionPeerConnectionState;

void ControllerConnectRoom::streamerConnectionControllerRoomState(ConnectionControllerRoomState state,
                                                                  int32_t errorCode, uint64_t handle) {
    Log::info("🕹️ Room- RoomState " + deviceId_ + " " + std::to_string(int64_t(state)) +
              " code: " + std::to_string(errorCode) + " handle: " + std::to_string(handle));
    if (handle != link_.handle())
        return;
    roomConnectionState_ = state;
    // Both values are read before the delegates run, because a delegate may start a new login from
    // inside its callback.
    const bool loginReported = link_.isLoggingIn();
    const uint64_t reportedRun = loginRun_;
    for (const auto& delegate : liveDelegates())
        delegate->streamerConnectionControllerRoomState(state, errorCode, handle);

    // The delegates saw the report while the login flags still said a login was awaited. A session that answers a
    // log-out by logging in afresh has started a login of its own, which this report is not about.
    const bool newLoginStarted = loginRun_ != reportedRun;
    // True only if the login awaited when the report came in is still the one running. If
    // loginRun_ was 3 and a delegate's fresh login has made it 4, the report belongs to the old
    // run, and the new login's link state and waiters stay untouched.
    const bool reportedLoginRuns = loginReported && !newLoginStarted && link_.isLoggingIn();
    if (state == ConnectionControllerRoomState::logOut) {
        if (reportedLoginRuns) {
            // The link is idle before the waiters are rejected, so a caller that retries on the
            // rejection does not find the failed login still marked as running.
            link_ = RoomLinkState::idle(link_.handle());
            rejectWaitersOfFailedLogin(Error(std::string(errorDomain), kNoHandle, "the engine logged the room out"));
        }
    } else if (state == ConnectionControllerRoomState::loggedIn) {
        if (reportedLoginRuns)
            link_ = RoomLinkState::idle(link_.handle());
        // Kept for later: startConnect() replays it with the loggedIn state to a delegate that
        // joins a running connection.
        roomConnectedErrCode_ = errorCode;
        // Callers that asked while the engine was logging in are answered now.
        if (!newLoginStarted)
            resolveLoginWaiters(link_.handle());
    }
}

void ControllerConnectRoom::streamerConnectionControllerPeerState(ConnectionPeerConnectionState state,
                                                                  int32_t errorCode, uint64_t handle) {
    Log::info("🕹️ Room- PeerState " + deviceId_ + " " + std::to_string(int64_t(state)) +
              " code: " + std::to_string(errorCode) + " handle: " + std::to_string(handle));
    if (handle != link_.handle())
        return;
    peerConnectionState_ = state;
    for (const auto& delegate : liveDelegates())
        delegate->streamerConnectionControllerPeerState(state, errorCode, handle);

    const bool connectEnded =
        state == ConnectionPeerConnectionState::connected || state == ConnectionPeerConnectionState::error;
    // The phase test keeps a peer report from resetting a login in progress. States other than
    // connected and error leave a connecting phase as it is.
    if (connectEnded && link_.phase() == RoomLinkState::Phase::connecting)
        link_ = RoomLinkState::idle(link_.handle());
    if (state == ConnectionPeerConnectionState::connected) {
        // Replayed with the connected state by startConnect() for a delegate that joins later.
        peerConnectedErrCode_ = errorCode;
        // Whoever asked while this connect was on its way (a control window opened beside a file-transfer window
        // still connecting) shares the connection it brought: without the handle its session could send nothing.
        resolveWaitersOfConnect(handle);
        // Of the peer states only connected starts probing; the rest stop it.
        probingViewModel_->startProbing();
    } else if (state == ConnectionPeerConnectionState::error) {
        probingViewModel_->stopProbing();
    } else {
        probingViewModel_->stopProbing();
    }
}

void ControllerConnectRoom::streamerDidReciveMediaTrackType(int64_t type, uint32_t trackIndex) {
    // Type 0 is video and may come several times, so its indexes are collected; other types are
    // taken as audio, where the last one wins. Reports (0, 5), (0, 6) and (1, 2) leave the video
    // list at 5, 6 and the audio index at 2.
    if (type == 0)
        videoTrackIndexs_.push_back(trackIndex);
    else
        audioTrackIndex_ = trackIndex;
    // Forwarded after the index is stored, so a delegate that calls startAudioRender() from its
    // callback already gets the new track.
    for (const auto& delegate : liveDelegates())
        delegate->streamerDidReciveMediaTrackType(type, trackIndex);
}

void ControllerConnectRoom::streamerFrameChange(int32_t frameChange, int32_t videoFrameContent, int32_t sourceID,
                                                uint32_t videoTrackIndex, streamer::ViewPortModel viewPort,
                                                uint64_t handle) {
    // The handle is passed on without being compared with the link's, unlike in the two state
    // reports.
    for (const auto& delegate : liveDelegates())
        delegate->streamerFrameChange(frameChange, videoFrameContent, sourceID, videoTrackIndex, viewPort, handle);
}

void ControllerConnectRoom::streamerPush(const std::string& text) {
    for (const auto& delegate : liveDelegates())
        delegate->streamerPush(text);
}

void ControllerConnectRoom::streamerUpdateConnectInfo(const ConnectionStats& stats) {
    for (const auto& delegate : liveDelegates())
        delegate->streamerUpdateConnectInfo(stats);
}

void ControllerConnectRoom::streamerOnNatInfo(const std::string& text) {
    for (const auto& delegate : liveDelegates())
        delegate->streamerOnNatInfo(text);
}

void ControllerConnectRoom::streamerOnIceSelectedCandidatePairChangedInfo(const std::string& text) {
    for (const auto& delegate : liveDelegates())
        delegate->streamerOnIceSelectedCandidatePairChangedInfo(text);
}

// Nothing is stored or forwarded for this report.
void ControllerConnectRoom::streamerDidReceiveEventReport(const std::string&, int32_t,
                                                          const std::optional<std::string>&, int32_t) {}

void ControllerConnectRoom::streamerDidReceiveDualNegotiateCapability(const std::string& json) {
    for (const auto& delegate : liveDelegates())
        delegate->streamerDidReceiveDualNegotiateCapability(json);
}
