#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/ControllerRoom/RetryPromise.h"
#include "Common/ControllerRoom/RoomAnalytics.h"
#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIError.h"

namespace {

std::string handleText(uint64_t handle) {
    return std::to_string(handle);
}

} // namespace

Promise<uint64_t> ControllerConnectRoom::loginRoom(bool forceJoin, const RoomDelegateRef& delegate) {
    const std::string prefix = "🕹️ Room- loginRoom " + deviceId_;
    Log::info("🕹️ Room- loginRoom: " + deviceId_ + ", " + handleText(link_.handle()));

    if (roomConnectionState_ == streamer::ConnectionControllerRoomState::loggedIn && link_.handle() != 0) {
        Log::info(prefix + " -- isRoomLoggedIn return");
        registerDelegate(delegate);
        return Promise<uint64_t>::fulfilled(link_.handle());
    }

    registerDelegate(delegate);
    auto promise = addLoginWaiter(delegate.streamer.get());
    if (link_.isLoggingIn()) {
        // Answered together with the login in flight: a second caller never starts a second service call.
        Log::info(prefix + " -- isLoggingRoom return");
        return promise;
    }

    link_ = RoomLinkState::fetchingToken(link_.handle());
    ++loginRun_;
    // Packets of an earlier login still waiting behind a decode are not this login's.
    incoming_.clear();
    auto errorType = std::make_shared<ConnectErrorType>(ConnectErrorType::httpJoinRoom);
    if (forceJoin) {
        requestToken(API::joinRoom(deviceId_, true), errorType);
    } else if (!roomInfo_ && connectType_ == ControllerConnectRoomType::assist) {
        requestToken(API::joinShareRoomByConnectID(deviceId_, assistPassCode_.value_or("")), errorType);
    } else if (!roomInfo_) {
        requestToken(API::joinRoom(deviceId_, false), errorType);
    } else {
        *errorType = ConnectErrorType::httpRefetchToken;
        requestToken(API::refetchToken(roomInfo_->token), errorType);
    }
    return promise;
}

void ControllerConnectRoom::requestToken(const API& target, std::shared_ptr<ConnectErrorType> errorType) {
    std::weak_ptr<ControllerConnectRoom> weak = weak_from_this();
    RoomServiceRequest::send(target).observe([weak, errorType](const Promise<JoinRoomResponse>::Result& result) {
        auto self = weak.lock();
        if (!self)
            return;
        if (result.index() == 0) {
            self->fetchTokenSuccess(std::get<0>(result));
            return;
        }
        const Error& error = std::get<1>(result);
        const APIError* service = APIError::from(error);
        if (!service || service->kind() != APIErrorCase::objectNotExit) {
            self->handlerError(error);
            return;
        }
        // The room answer has expired: one fresh join, and no more.
        *errorType = ConnectErrorType::httpJoinRoom;
        const API join = self->connectType_ == ControllerConnectRoomType::assist
                             ? API::joinShareRoomByConnectID(self->deviceId_, self->assistPassCode_.value_or(""))
                             : API::joinRoom(self->deviceId_, false);
        RoomServiceRequest::send(join).observe([weak](const Promise<JoinRoomResponse>::Result& again) {
            auto room = weak.lock();
            if (!room)
                return;
            if (again.index() == 0)
                room->fetchTokenSuccess(std::get<0>(again));
            else
                room->handlerError(std::get<1>(again));
        });
    });
    // The type under which a failure of this run is booked.
    loginErrorType_ = std::move(errorType);
}

void ControllerConnectRoom::fetchTokenSuccess(const JoinRoomResponse& response) {
    const std::string prefix = "🕹️ Room- loginRoom " + deviceId_;
    Log::info(prefix + " -- fetchTokenSuccess");
    RoomAnalytics::send({"connect_self_device_success", {{"device_id", deviceId_}}, std::nullopt});
    roomInfo_ = response;
    Log::info(prefix + " -- start Streamer Connect:" + deviceId_ + ", " + handleText(link_.handle()));

    const uint64_t previous = link_.handle();
    link_ = RoomLinkState::engineLogin(streamer_.loginRoomWithToken(
        response.token, response.signalingList.value_or(std::vector<std::string>{}),
        response.wsConnectTimeoutMs.value_or(0), response.streamerRetryDeltaMs.value_or(0),
        response.reportToken.value_or(""), response.reportUrl.value_or(""), shared_from_this()));
    // A refreshed token replaces the engine room it was fetched for: the old one is left, not leaked.
    if (previous != 0 && previous != link_.handle())
        streamer_.exitRoomForHandle(previous);
    // The engine login goes on; it ends with the engine's room-state report.
    resolveLoginWaiters(link_.handle());
}

void ControllerConnectRoom::handlerError(const Error& error) {
    Log::info("🕹️ Room- loginRoom " + deviceId_ + " -- handlerError");
    RoomAnalytics::send({"connect_self_device_fail", {{"device_id", deviceId_}}, error});
    ConnectErrorRecord::shared().record(loginErrorType_ ? *loginErrorType_ : ConnectErrorType::httpJoinRoom,
                                        std::nullopt, error);
    link_ = RoomLinkState::idle(link_.handle());
    rejectWaitersOfFailedLogin(error);
}

Promise<uint64_t> ControllerConnectRoom::loginRoomWithRetry(bool forceJoin, const RoomDelegateRef& delegate) {
    std::weak_ptr<ControllerConnectRoom> weak = weak_from_this();
    // The delegate is held weakly between attempts, as the room itself holds it.
    ControllerConnectRoomDelegateBox box{delegate.streamer, delegate.room, true};
    return retryPromise<uint64_t>(
        3, 3,
        [weak](int, const Error& error) {
            if (weak.expired())
                return false;
            if (const APIError* service = APIError::from(error)) {
                const auto code = service->serviceCode();
                if (code == 2002 || code == 2006 || code == 2007)
                    return false;
            }
            return true;
        },
        [weak, forceJoin, box] {
            auto self = weak.lock();
            if (!self)
                return Promise<uint64_t>::fulfilled(0);
            RoomDelegateRef ref;
            ref.streamer = box.delegate.lock();
            ref.room = box.roomManagerDelegate.lock();
            if (!ref.room)
                ref.streamer.reset();
            return self->loginRoom(forceJoin, ref);
        });
}

void ControllerConnectRoom::exitRoom(const std::optional<std::string>& reason, const StreamerDelegate* caller) {
    leaveEngineRoom(reason);
    rejectWaitersOf(caller, Error(std::string(errorDomain), kNoHandle, "the room has no handle"));
}

void ControllerConnectRoom::leaveEngineRoom(const std::optional<std::string>& reason) {
    Log::info("🕹️ Room- exitRoom " + deviceId_ + ", " + handleText(link_.handle()) + ", " +
              reason.value_or("nil"));
    // Packets still waiting behind a decode belong to the room being left.
    incoming_.clear();
    if (link_.handle() == 0)
        return;
    streamer_.exitRoomForHandle(link_.handle());
    // The next login joins afresh instead of refreshing the token.
    roomInfo_.reset();
    link_ = RoomLinkState::idle(0);
    roomConnectionState_ = streamer::ConnectionControllerRoomState::logOut;
    peerConnectionState_ = streamer::ConnectionPeerConnectionState::disconnected;
}
