#pragma once

#include "Bridge/StreamerDelegate.h"
#include "Common/Helper/Observable.h"
#include "Common/Storage/Network/Response/JoinRoomResponse.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionDelegate.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionState.h"
#include "Platform/NotificationToken.h"
#include "Platform/Timer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class StreamerManager;

// The home window's own room on the service's signalling servers, through which the service pushes messages to
// this computer. An attempt asks the service for a room, creates it on the engine's controlled side and is
// watched for 30 ticks of a second; a failure waits 15 s and tries again, without limit. A room asked for while the
// network was away is asked for again as soon as it returns. Main thread only.
class SpiltHomeConnectionViewModel final : public StreamerDelegate,
                                           public std::enable_shared_from_this<SpiltHomeConnectionViewModel> {
public:
    static constexpr int kRecordLimit = 30;
    static constexpr int kReconnectCountdown = 15;

    // Made and started at once.
    [[nodiscard]] static std::shared_ptr<SpiltHomeConnectionViewModel> make();
    ~SpiltHomeConnectionViewModel() override;

    void startConnect();
    void reconnect();
    // The window became key or was restored; acts only in `error`.
    void windowAutoReconnect();
    // Sign-out: stops the timers and the room, and keeps it stopped.
    void closeAll();
    // Destroys the current engine room, once per handle.
    void disconnectStreamer();

    void streamerConnectionControlledRoomState(streamer::ConnectionControlledRoomState state, int32_t errorCode,
                                               uint64_t handle) override;
    void streamerPush(const std::string& text) override;
    void streamerDidReceiveEventReport(const std::string& event, int32_t eventLength,
                                       const std::optional<std::string>& json, int32_t jsonLength) override;

    void setDelegate(std::weak_ptr<SpiltHomeConnectionDelegate> delegate) { delegate_ = std::move(delegate); }

    Observable<SpiltHomeConnectionState> connectionState{SpiltHomeConnectionState::connecting};
    Observable<std::optional<int64_t>> errorCode{int64_t(-1)};
    Observable<std::optional<int64_t>> autoReconnectCount{int64_t(0)};

    [[nodiscard]] SpiltHomeConnectionState state() const { return state_; }
    [[nodiscard]] uint64_t connectionHandle() const { return connectionHandle_; }
    [[nodiscard]] int64_t connectRecordCount() const { return connectRecordCount_; }
    [[nodiscard]] int64_t countdown() const { return countdown_; }
    [[nodiscard]] bool shouldReconnect() const { return shouldReconnect_; }
    [[nodiscard]] bool isClosed() const { return closed_; }
    [[nodiscard]] bool isRecording() const { return connectRecordTimer_ != nullptr; }
    [[nodiscard]] bool isCountingDown() const { return autoReconnectTimer_ != nullptr; }

private:
    SpiltHomeConnectionViewModel();

    void setState(SpiltHomeConnectionState state);
    void setCountdown(int64_t value);
    void stopTimers();
    void startRecord();
    void recordTick();
    void streamerConnectError(int32_t code);
    void noticeReconnectSignaling();
    void autoReconnect();
    void reconnectTick();
    void createRoomSucceeded(const JoinRoomResponse& response, uint64_t attempt);
    void observeConnectivity();
    void networkReturned();

    std::weak_ptr<SpiltHomeConnectionDelegate> delegate_;
    StreamerManager& streamer_;
    uint64_t connectionHandle_ = 0;
    std::map<uint64_t, bool> connectionHandleDestroyStatus_;
    std::unique_ptr<Timer> autoReconnectTimer_;
    std::unique_ptr<Timer> connectRecordTimer_;
    std::optional<NotificationToken> connectivity_;
    // The service has not answered the current attempt's request for a room yet.
    bool roomRequested_ = false;
    int64_t connectRecordCount_ = 0;
    int64_t countdown_ = 0;
    bool shouldReconnect_ = true;
    bool closed_ = false;
    // Numbers the attempts, so a reply for an earlier one is recognised.
    uint64_t attempt_ = 0;
    double streamerConnectSuccessTime_ = 0;
    // The state as last assigned; the Observable delivers it later.
    SpiltHomeConnectionState state_ = SpiltHomeConnectionState::connecting;
};
