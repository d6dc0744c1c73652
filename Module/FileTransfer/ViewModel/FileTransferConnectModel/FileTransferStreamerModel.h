#pragma once

#include "Bridge/StreamerDelegate.h"
#include "Bridge/StreamerStates.h"
#include "Common/ControllerRoom/ControllerConnectRoomDelegate.h"
#include "Common/Tools/ProtobufFileApi/PbRpcManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferUpgradeSeam.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class FileTransferConnectManager;
class FileTransferViewControllerRef;

// The session of one file-transfer window on the device's room: it builds the connect data, turns the engine's
// room and peer states into loading texts, decides whether a lost connection is rebuilt, closes the window on an
// unrecoverable error, routes the peer's messages and follows the peer's upgrades. Its connection manager owns
// it. Main thread only.
class FileTransferStreamerModel final : public StreamerDelegate,
                                        public ControllerConnectRoomDelegate,
                                        public std::enable_shared_from_this<FileTransferStreamerModel> {
public:
    static constexpr int kMaxRetry = 5;
    static constexpr int kTopToastTimeout = 10;
    static constexpr int kSessionGone = 22203;
    static constexpr double kControlRequestTimeout = 20;
    static constexpr double kFileRequestTimeout = 30;

    [[nodiscard]] static std::shared_ptr<FileTransferStreamerModel> make();

    std::weak_ptr<FileTransferConnectManager> manager;
    std::optional<std::string> deviceId;
    std::function<void(const std::string&)> showLoading;
    std::function<void()> finisLoading;
    std::function<void(const std::string&)> updateLoadingText;
    int retryTime = 0;
    bool isFirstConnect = true;
    double rtcConnectStartTime = 0;
    double lastRtcConnectStartTime = 0;
    bool isFirstDisplay = true;
    bool isFirstEchoSuccess = false;
    bool isKickOut = false;
    bool isUseSilentUpgradeLoading = false;
    uint64_t silentUpgradeHandle = 0;
    bool isReconnecting = false;
    bool isNeedCloseWindow = false;
    double controlPanelViewShowTime;

    // Each write refreshes the loading text.
    [[nodiscard]] const std::optional<streamer::ConnectionControllerRoomState>& connectionRoomState() const {
        return connectionRoomState_;
    }
    void setConnectionRoomState(std::optional<streamer::ConnectionControllerRoomState> state);
    [[nodiscard]] const std::optional<streamer::ConnectionPeerConnectionState>& connectionPeerState() const {
        return connectionPeerState_;
    }
    void setConnectionPeerState(std::optional<streamer::ConnectionPeerConnectionState> state);

    [[nodiscard]] PbRpcManager& pbRpcManager();
    [[nodiscard]] std::shared_ptr<PbRpcManager> pbRpcManagerPointer();
    [[nodiscard]] SilentUpgrade& silentUpgrade();
    [[nodiscard]] TriggerUpgrade& triggerUpgrade();
    // The window gave the session up: no upgrade count-down runs on.
    void stopUpgradeCountDowns();
    // The service request of an upgrade answer; replaceable so that tests see what would go out.
    std::function<void(const FileTransferTriggerUpgradeRequest&)> sendRequestWhenChooseOption;

    // ---- Connect and reconnect -------------------------------------------------------------------------------
    [[nodiscard]] VexoPb_ConnectOptions connectOptions();
    [[nodiscard]] Promise<uint64_t> startConnect();
    [[nodiscard]] Promise<uint64_t> forceJoinConnect();
    void updateLoadingView();
    void startReconnect();
    void closeForError(const std::string& message);

    // ---- Engine callbacks ------------------------------------------------------------------------------------
    void streamerConnectionControllerRoomState(streamer::ConnectionControllerRoomState state, int32_t errorCode,
                                               uint64_t handle) override;
    void streamerConnectionControllerPeerState(streamer::ConnectionPeerConnectionState state, int32_t errorCode,
                                               uint64_t handle) override;

    // ---- Room events and peer messages -----------------------------------------------------------------------
    void didReceivePbMessage(SentProtoBufMessageChannel channel, const VexoPb_Message& message) override;
    void takePbMessage(SentProtoBufMessageChannel channel, VexoPb_Message& message) override;
    void didUpdateConnectionHandle(uint64_t handle) override;
    void echoChannelDidReady(bool isReady, const std::optional<VexoPb_FeatureFlag>& serverFeatureList) override;
    void handleEchoResponse(const std::optional<VexoPb_FeatureFlag>& serverFeatureList) override;
    void handleForSimpleAction(const VexoPb_SimpleAction& action);
    void handleForReportError(const VexoPb_ReportError& report);

    // ---- The engine's traffic, for the window model -----------------------------------------------------------
    // No channel or control: 20 s; file: 30 s, and a refused send withdraws the wait.
    [[nodiscard]] Promise<VexoPb_RpcResponse>
    sendFileTransferRequest(VexoPb_RpcRequest request,
                            std::optional<SentProtoBufMessageChannel> channel = std::nullopt,
                            std::function<void(int)> channelResult = nullptr);
    // An answer to the peer's request, on the control channel; nothing once the room is gone.
    void sendFileTransferResponse(const VexoPb_RpcResponse& response);

    // ---- Silent-upgrade loading, through the window ----------------------------------------------------------
    void showSilentUpgradeLoading(bool show);
    void updateSilentUpgradeLoadingText(const std::string& text);
    void updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds);
    void updateSilentUpgradeLoadingResult(FileTransferUpgradeResult result);
    [[nodiscard]] std::string getSilentUpgradeLoadingResultText();

    // ---- Upgrade prompt of a peer that cannot resume --------------------------------------------------------
    void showTriggerUpgradeAlert();
    void sendTriggerUpgradeChoice(const std::string& deviceID, bool upgrade);

private:
    FileTransferStreamerModel();

    [[nodiscard]] std::shared_ptr<FileTransferViewControllerRef> viewController() const;
    int sendRpcContent(VexoPb_Message& message, const PbRpcRequest& request);
    void reconnectOrGiveUp(const char* giveUpReason, int32_t errorCode);
    void reportFirstConnection();
    void silentUpgradeInProcess(bool started, std::optional<SilentUpgradeFinishResult> result);
    void closeSelfWhenHaveControl();

    std::optional<streamer::ConnectionControllerRoomState> connectionRoomState_;
    std::optional<streamer::ConnectionPeerConnectionState> connectionPeerState_;
    std::shared_ptr<PbRpcManager> pbRpcManager_;
    std::shared_ptr<SilentUpgrade> silentUpgrade_;
    std::shared_ptr<TriggerUpgrade> triggerUpgrade_;
};
