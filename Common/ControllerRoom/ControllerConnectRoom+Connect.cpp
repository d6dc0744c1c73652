/*
 * Brings a room to a peer connection, shares a running one among several delegates and ends it
 * once isInUse() denies further use. From the peer state, link phase and room state,
 * startConnect() picks one of five paths: join the running connection, wait for a connect under
 * way, connect in a logged-in room, log in afresh, or wait for a login already running. The
 * callbacks later move the same state on. The render methods act on whatever handle the link holds
 * when they are called.
 */
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/ControllerRoom/ProbingViewModel.h"
#include "Common/Log/Log.h"

#include <utility>

namespace {

std::string objectText(const void* object) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", object);
    return text;
}

} // namespace

Promise<uint64_t> ControllerConnectRoom::startConnect(const RoomDelegateRef& with, std::optional<std::string> appData,
                                                      std::optional<std::string> controlId) {
    const std::string prefix = "🕹️ Room- startConnect " + deviceId_;

    // This test has to come first: the steps after it reset the probing and clear the video track
    // indexes, which a running connection still needs.
    if (peerConnectionState_ == streamer::ConnectionPeerConnectionState::connected) {
        Log::info(prefix + " -- isConnectedSuccessfully return");
        auto promise = Promise<uint64_t>::fulfilled(link_.handle());
        registerDelegate(with);
        // The newcomer learns the running connection's state without a new connect; nobody else hears it again.
        if (with.room)
            with.room->didUpdateConnectionHandle(link_.handle());
        if (with.streamer) {
            with.streamer->streamerConnectionControllerRoomState(streamer::ConnectionControllerRoomState::loggedIn,
                                                                 roomConnectedErrCode_, link_.handle());
            with.streamer->streamerConnectionControllerPeerState(streamer::ConnectionPeerConnectionState::connected,
                                                                 peerConnectedErrCode_, link_.handle());
            // The replay goes from room state to peer state to tracks. With stored video indexes 5
            // and 6 the newcomer is told 5; with none stored it is told 0.
            with.streamer->streamerDidReciveMediaTrackType(1, audioTrackIndex_);
            with.streamer->streamerDidReciveMediaTrackType(0,
                                                           videoTrackIndexs_.empty() ? 0 : videoTrackIndexs_.front());
        }
        if (with.room)
            with.room->echoChannelDidReady(probingViewModel_->isReady(), serverFeatureList_);
        return promise;
    }

    probingViewModel_->reset();
    // Track reports append to this list, so without the clear an index of the previous connection
    // would stay at the front.
    videoTrackIndexs_.clear();
    registerDelegate(with);
    // The waiter is added before the path is chosen, so whichever path follows can answer it.
    auto promise = addConnectWaiter(with.streamer.get());

    // A second connect is not started. The waiter stays parked until the one under way is
    // answered, as the connected peer report does through resolveWaitersOfConnect().
    if (link_.phase() == RoomLinkState::Phase::connecting) {
        Log::info(prefix + " -- connecting return");
        return promise;
    }

    const uint64_t handle = link_.handle();
    if (handle != 0 && roomConnectionState_ == streamer::ConnectionControllerRoomState::loggedIn) {
        // The phase is set before the streamer is called, so a report or a second caller arriving
        // during the call finds the connect marked as running.
        link_ = RoomLinkState::connecting(handle);
        Log::info("🕹️ Room- start Streamer Connect " + deviceId_ + ", " + std::to_string(handle));
        streamer_.connectForHandle(handle, appData, controlId);
        // Answers that the connect was handed over; the connection itself is reported by the peer state.
        resolveConnectWaiters(handle);
        return promise;
    }

    if (!link_.isLoggingIn()) {
        const std::string reason = prefix + " 状态不对 exitRoom-->loginRoom->connect";
        Log::info(prefix + ", 状态不对 exitRoom-->loginRoom->connect");
        // The null delegate matches no registration, so the caller registered above stays
        // registered for the new login.
        disConnect(nullptr, reason);
        leaveEngineRoom(reason);
        // No connect here: the registered delegate connects when the engine reports the room logged in.
        std::weak_ptr<ControllerConnectRoom> weak = weak_from_this();
        // The waiters parked so far go behind those already waiting for the room's own login. The
        // exchange leaves the old list empty, so none is held in both lists, and the move is done
        // before the login starts and can answer them.
        auto parked = std::exchange(waitConnectEndSeals_, {});
        ownLoginConnectWaiters_.insert(ownLoginConnectWaiters_.end(), parked.begin(), parked.end());
        // The weak pointer keeps a pending login from holding the room alive; if the room is gone
        // by then, the result is dropped. Index 0 of the result holds the handle, the other
        // alternative the error.
        loginRoomWithRetry(false, nullptr).observe([weak](const Promise<uint64_t>::Result& result) {
            auto self = weak.lock();
            if (!self)
                return;
            if (result.index() == 0)
                self->resolveConnectWaiters(std::get<0>(result));
            else
                self->rejectConnectWaiters(std::get<1>(result));
        });
        return promise;
    }

    Log::info(prefix + ", 等待非控制页login");
    // A login is already running. A handle that is known answers the waiters at once; with 0 they
    // are left waiting here.
    if (link_.handle() != 0)
        resolveConnectWaiters(link_.handle());
    return promise;
}

void ControllerConnectRoom::disConnect(const RoomDelegateRef& delegate, const std::optional<std::string>& reason) {
    if (delegate) {
        // Boxes are matched by the streamer object. One whose delegate has expired locks to null,
        // so it does not match and stays in the list.
        std::erase_if(roomRegisterDelegateBoxs_, [&](const ControllerConnectRoomDelegateBox& box) {
            auto live = box.delegate.lock();
            return live && live == delegate.streamer;
        });
    }
    Log::info("🕹️ Room- disConnect " + deviceId_ + ", " + std::to_string(link_.handle()) + ", " +
              objectText(delegate.streamer.get()) + " ,RegisterDelegateCount: " +
              std::to_string(roomRegisterDelegateBoxs_.size()) + " reason: " + reason.value_or("nil"));
    if (link_.handle() == 0)
        return;
    // Asked after the removal above, so the leaving delegate is no longer registered at this
    // point.
    if (isInUse()) {
        // Another window still uses the connection.
        Log::info("🕹️ Room- disConnect RoomHaveRegister return");
        return;
    }
    streamer_.disconnectForHandle(link_.handle());
    // Set without waiting for the engine's report, so a startConnect() that follows at once does
    // not try to join the connection just ended.
    peerConnectionState_ = streamer::ConnectionPeerConnectionState::disconnected;
    // Left at connecting, the phase would make the next startConnect() wait for a connect that has
    // been called off.
    if (link_.phase() == RoomLinkState::Phase::connecting)
        link_ = RoomLinkState::idle(link_.handle());
}

bool ControllerConnectRoom::startVideoRender(StreamerViewContainer& view, const RenderInfoModel* renderInfo,
                                             uint32_t videoTrackIndex) {
    Log::info("💚 Room- " + deviceId_ + " Start VideoRender videoTrackIndex: " + std::to_string(videoTrackIndex));
    return streamer_.startVideoRenderInView(view, renderInfo, link_.handle(), videoTrackIndex);
}

void ControllerConnectRoom::stopVideoRender(uint32_t videoTrackIndex) {
    Log::info("💚 Room- " + deviceId_ + " Stop VideoRender videoTrackIndex: " + std::to_string(videoTrackIndex));
    streamer_.stopVideoRenderForHandle(link_.handle(), videoTrackIndex);
}

// The caller gives no index, because the room keeps a single audio track; video can have several,
// so its methods take the index as a parameter.
void ControllerConnectRoom::startAudioRender() {
    Log::info("💚 Room- " + deviceId_ + " Start AudioRender audioTrackIndex: " + std::to_string(audioTrackIndex_));
    streamer_.startAudioRenderForHandle(link_.handle(), audioTrackIndex_);
}

void ControllerConnectRoom::stopAudioRender() {
    Log::info("💚 Room- " + deviceId_ + " Stop AudioRender audioTrackIndex: " + std::to_string(audioTrackIndex_));
    streamer_.stopAudioRenderForHandle(link_.handle(), audioTrackIndex_);
}
