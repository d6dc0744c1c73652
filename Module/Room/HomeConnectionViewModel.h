#pragma once

#include "Bridge/StreamerDelegate.h"
#include "Common/Helper/Observable.h"
#include "Module/Room/HomeConnectionDelegate.h"
#include "Module/Room/HomeConnectionState.h"
#include "Platform/Timer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class StreamerManager;

// Keeps this computer's own room open on the service, so the service can push messages to it: the room is asked
// for from the service, created on the engine's controlled side and watched. A creation gets 15 s; a failure
// starts a count-down of 10 s before the next start. Main thread only.
class HomeConnectionViewModel final : public StreamerDelegate,
                                      public std::enable_shared_from_this<HomeConnectionViewModel> {
public:
    static constexpr int kRecordLimit = 15;
    static constexpr int kReconnectCountdown = 10;

    // Made and started at once.
    [[nodiscard]] static std::shared_ptr<HomeConnectionViewModel> make();
    ~HomeConnectionViewModel() override;

    void startConnect();
    void startRecord();
    void startAutoReconnect();
    void autoReconnect();
    // The user asked to reconnect.
    void reconnect();
    // The owner's window asks; acts only in `error`.
    void windowAutoReconnect();
    void closeAll();
    // Destroys the engine room of connectionHandle, once per handle.
    void disconnectStreamer();

    // Reports of a room other than the current one, or of one already destroyed, change nothing.
    void streamerConnectionControlledRoomState(streamer::ConnectionControlledRoomState state, int32_t errorCode,
                                               uint64_t handle) override;
    void streamerPush(const std::string& text) override;
    void streamerDidReceiveEventReport(const std::string& event, int32_t eventLength,
                                       const std::optional<std::string>& json, int32_t jsonLength) override;

    void setDelegate(std::weak_ptr<HomeConnectionDelegate> delegate) { delegate_ = std::move(delegate); }

    Observable<HomeConnectionState> connectionState{HomeConnectionState::connecting};
    Observable<std::optional<std::string>> errorTips{std::string()};

    [[nodiscard]] uint64_t connectionHandle() const { return connectionHandle_; }
    [[nodiscard]] const std::map<uint64_t, bool>& connectionHandleDestroyStatus() const {
        return connectionHandleDestroyStatus_;
    }
    [[nodiscard]] std::optional<int64_t> errorCode() const { return errorCode_; }
    [[nodiscard]] int64_t autoReconnectCount() const { return autoReconnectCount_; }
    [[nodiscard]] int64_t connectRecordCount() const { return connectRecordCount_; }
    [[nodiscard]] bool shouldReconnect() const { return shouldReconnect_; }
    [[nodiscard]] bool isRecording() const { return connectRecordTimer_ != nullptr; }
    [[nodiscard]] bool isCountingDown() const { return autoReconnectTimer_ != nullptr; }
    // The error text for a code and seconds counted (exposed for the owner's own texts).
    [[nodiscard]] static std::string errorText(std::optional<int64_t> code, int64_t autoReconnectCount);

private:
    HomeConnectionViewModel();

    void stopRecordTimer();
    void stopReconnectTimer();
    void refreshErrorTips();
    void recordTick();
    void reconnectTick();
    void handlePush(const std::string& text);
    [[nodiscard]] bool isDestroyed(uint64_t handle) const;

    std::weak_ptr<HomeConnectionDelegate> delegate_;
    StreamerManager& streamer_;
    uint64_t connectionHandle_ = 0;
    std::map<uint64_t, bool> connectionHandleDestroyStatus_;
    std::optional<int64_t> errorCode_ = -1;
    std::unique_ptr<Timer> autoReconnectTimer_;
    int64_t autoReconnectCount_ = 0;
    std::unique_ptr<Timer> connectRecordTimer_;
    int64_t connectRecordCount_ = 0;
    bool shouldReconnect_ = true;
    bool finshFirstCreating_ = false;
    // Counts the starts and closes: the service's answer to any but the latest start is dropped.
    uint64_t startGeneration_ = 0;
    double streamerConnectSuccessTime_ = 0;
    // The state as last assigned; the Observable delivers it to observers later.
    HomeConnectionState state_ = HomeConnectionState::connecting;
    void setState(HomeConnectionState state);
};
