#pragma once

#include "Bridge/StreamerDelegate.h"
#include "Bridge/StreamerStates.h"
#include "Common/ControllerRoom/ControllerConnectRoomDelegate.h"
#include "Common/Tools/ProtobufFileApi/PbRpcManager.h"
#include "Module/ControlDevice/Model/ControlDecodeCapabilityModel.h"
#include "Module/ControlDevice/Model/LaunchAppInfo.h"
#include "Module/ControlDevice/Model/NatInfoUpload.h"
#include "Module/ControlDevice/Model/NegotiateInfo.h"
#include "Module/ControlDevice/Model/ScreenSourceModel.h"
#include "Module/ControlDevice/Model/ShowAppInfo.h"
#include "Platform/Promise.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class ConnectManager;

// The model of one control session: the room's registered delegate, which keeps the connection state, builds the
// connect data, decides when a lost connection is tried again, reacts to the first frame and keeps the connection
// report. Its connection manager owns it. Main thread only.
class ControlStreamerModel final : public StreamerDelegate,
                                   public ControllerConnectRoomDelegate,
                                   public std::enable_shared_from_this<ControlStreamerModel> {
public:
    // Attempts after the peer last reported connected.
    static constexpr int kMaxRetry = 5;
    static constexpr double kToastDuration = 1.0;
    static constexpr double kToastOffset = 80.0;
    static constexpr double kVirtualDisplayTimeout = 15;

    [[nodiscard]] static std::shared_ptr<ControlStreamerModel> make();

    std::weak_ptr<ConnectManager> manager;
    std::optional<std::string> deviceId;
    std::optional<std::string> sharedId;
    std::optional<LaunchAppInfo> launchAppInfo;
    std::optional<ShowAppInfo> showAppInfo;
    std::function<void(const std::string&)> showLoading;
    std::function<void()> finisLoading;
    std::function<void(const std::string&)> updateLoadingText;
    // Answers true while a silent upgrade of the remote side is being started; room and peer states then only
    // update the loading text. Empty: no upgrade runs.
    std::function<bool()> checkIsNeedIgnoreConnectAction;

    std::int32_t streamerOffsetTop = 0;
    std::int32_t streamerOffsetLeft = 0;
    NatInfoUpload natInfoUpload;
    bool didReceiveVideoTrack = false;
    bool didReceiveAudioTrack = false;
    int retryTime = 0;
    bool isFirstConnect = true;
    double rtcConnectStartTime = 0;
    double lastRtcConnectStartTime = 0;
    bool isFirstDisplay = true;
    double connectStartTime = 0;
    std::vector<std::shared_ptr<ScreenSourceModel>> screenInfos;
    std::shared_ptr<ScreenSourceModel> originCurrentScreenInfo;
    std::optional<int> originCurrentScreenInfoIndex;
    std::optional<VexoPb_ReportQosStats> reportQosStats;
    ScreenSize currentFrameSize;
    bool firstUpdateUserConfig = false;
    bool isKickOut = false;
    bool isCheckSystemMetrics = false;
    bool isCheckLockState = false;
    bool isFirstAutoLock = true;
    std::optional<ControlDecodeCapabilityModel> decodeCapabilityModel;
    bool isUseSilentUpgradeLoading = false;
    std::uint64_t silentUpgradeHandle = 0;
    std::optional<NegotiateInfo> negotiateInfo;
    bool isReconnecting = false;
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

    // ---- Connect and reconnect -------------------------------------------------------------------------------
    [[nodiscard]] Promise<uint64_t> startConnect();
    [[nodiscard]] Promise<uint64_t> forceJoinConnect();
    void startReconnect();
    void updateLoadingView();
    // Ends the session for the user: the text as a toast, then the window closes.
    void showConnectError(const std::string& text);
    // The connection report of the connection that ends.
    void reportWebrtcConnection();

    // ---- Connect data ----------------------------------------------------------------------------------------
    [[nodiscard]] VexoPb_ConnectOptions connectOptions();
    // This computer's decoders as the peer wants them; replaces decodeCapabilityModel when the engine's text
    // decodes.
    [[nodiscard]] std::vector<VexoPb_DecoderCap> getDecodeCapability();
    [[nodiscard]] std::tuple<vexo_pb::ChooseResolutionType, VexoPb_ScreenResolution, VexoPb_ScreenResolution>
    getVirtualDisplayAutoData();

    // ---- Negotiation -----------------------------------------------------------------------------------------
    [[nodiscard]] NegotiateInfoSupportResult isMatchFrameQualityForNewNegotiate(const NegotiateInfoMatchInput& input);
    [[nodiscard]] NegotiateInfoSupportResult isMatchColorForNewNegotiate(const NegotiateInfoMatchInput& input);
    [[nodiscard]] NegotiateInfoSupportResult isMatchHDRForNewNegotiate(const NegotiateInfoMatchInput& input);
    [[nodiscard]] std::optional<NegotiateInfoMatchReason> getFrameQualityNotSupportReason(NegotiateInfoSupportResult r);
    [[nodiscard]] std::optional<NegotiateInfoMatchReason> getColorNotSupportReason(NegotiateInfoSupportResult r);
    [[nodiscard]] std::optional<NegotiateInfoMatchReason> getHDRNotSupportReason(NegotiateInfoSupportResult r);

    // ---- Screens and virtual displays ------------------------------------------------------------------------
    using Screens = std::vector<std::shared_ptr<ScreenSourceModel>>;
    // Super screens first, then known screens in their old order, then new ones; new ones get the lowest free
    // number of their kind. At most five.
    [[nodiscard]] static Screens orderScreenList(const Screens& fresh, const Screens& previous);
    [[nodiscard]] static Screens reorderScreens(const Screens& screens, const Screens& like);
    void createVirtualDisplay(std::function<void()> finallyBlock);
    void removeVirtualDisplay(std::int32_t screenId);
    void handleVirtualDisplayResult(const ScreenSourceInput& input,
                                    const google::protobuf::RepeatedPtrField<VexoPb_Error>& errors);

    // ---- Engine callbacks ------------------------------------------------------------------------------------
    void streamerDidReciveMediaTrackType(int64_t type, uint32_t trackIndex) override;
    void streamerFrameChange(int32_t frameChange, int32_t videoFrameContent, int32_t sourceID, uint32_t videoTrackIndex,
                             streamer::ViewPortModel viewPort, uint64_t handle) override;
    void streamerConnectionControllerRoomState(streamer::ConnectionControllerRoomState state, int32_t errorCode,
                                               uint64_t handle) override;
    void streamerConnectionControllerPeerState(streamer::ConnectionPeerConnectionState state, int32_t errorCode,
                                               uint64_t handle) override;
    void streamerPush(const std::string& text) override;
    void streamerUpdateConnectInfo(const ConnectionStats& stats) override;
    void streamerOnNatInfo(const std::string& text) override;
    void streamerOnIceSelectedCandidatePairChangedInfo(const std::string& text) override;
    void streamerDidReceiveEventReport(const std::string& event, int32_t eventLength,
                                       const std::optional<std::string>& json, int32_t jsonLength) override;
    void streamerDidReceiveDualNegotiateCapability(const std::string& json) override;

    // ---- Room events -----------------------------------------------------------------------------------------
    void didReceivePbMessage(SentProtoBufMessageChannel channel, const VexoPb_Message& message) override;
    void didUpdateConnectionHandle(uint64_t handle) override;
    void handleEchoResponse(const std::optional<VexoPb_FeatureFlag>& serverFeatureList) override;

private:
    ControlStreamerModel();

    int sendRpcContent(const VexoPb_Message& message, const PbRpcRequest& request);
    // The reconnect rule of the room log-out and the peer error.
    void reconnectOrGiveUp(bool roomPath, int32_t errorCode);
    void firstFrame();
    void reportPeerConnectedBeforeFirstFrame();
    [[nodiscard]] std::vector<StatisticsParam> sessionParams() const;
    [[nodiscard]] bool ignoresConnectActions() const;

    std::optional<streamer::ConnectionControllerRoomState> connectionRoomState_;
    std::optional<streamer::ConnectionPeerConnectionState> connectionPeerState_;
    std::shared_ptr<PbRpcManager> pbRpcManager_;
};
