#pragma once

#include "Bridge/StreamerStates.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Log/Log.h"
#include "Platform/Promise.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The first steps of a connection attempt, the same for the control and the file-transfer session: the model's
// states and RPC layer start afresh, then the engine's handle is asked for by the attempt's path.
namespace ConnectAttempt {

// The log line of each path, in the session's own words.
struct PathLogs {
    std::string refreshToken;
    std::string forceJoin;
    std::string firstConnection;
};

template <class Model> void resetModel(Model& model) {
    model.setConnectionRoomState(std::nullopt);
    model.setConnectionPeerState(streamer::ConnectionPeerConnectionState::disconnected);
    model.pbRpcManager().reset();
}

// A rebuild rejoins with a fresh token, a takeover forces its way in, anything else is a first connection that
// starts from the room's current state. Without a room a rebuild settles at once with handle 0.
template <class Model>
[[nodiscard]] Promise<uint64_t> connectionHandle(const std::shared_ptr<ControllerConnectRoom>& room,
                                                 const std::shared_ptr<Model>& model, bool refreshToken, bool forceJoin,
                                                 const PathLogs& logs) {
    if (refreshToken) {
        Log::info(logs.refreshToken);
        if (room)
            return room->loginRoomWithRetry(false, model);
        return Promise<uint64_t>::fulfilled(0);
    }
    if (forceJoin) {
        Log::info(logs.forceJoin);
        return model->forceJoinConnect();
    }
    Log::info(logs.firstConnection);
    if (room && room->roomConnectionState())
        model->setConnectionRoomState(room->roomConnectionState());
    return model->startConnect();
}

} // namespace ConnectAttempt
