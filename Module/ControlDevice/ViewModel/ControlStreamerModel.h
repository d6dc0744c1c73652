#pragma once

#include "Bridge/StreamerDelegate.h"
#include "Bridge/StreamerStates.h"
#include "Common/Clipboard/Manager/ClipboardDelegate.h"
#include "Common/ControllerRoom/ControllerConnectRoomDelegate.h"
#include "Common/Tools/ConnectInfoRecordTip.h"
#include "Common/Tools/ProtobufFileApi/PbRpcManager.h"
#include "Common/Tools/SilentUpgrade.h"
#include "Common/Tools/TriggerUpgrade.h"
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

class ClipboardManager;
class ConnectManager;

// The model of one control session: the room's registered delegate, which keeps the connection state, builds the
// connect data, decides when a lost connection is tried again, reacts to the first frame and keeps the connection
// report. Its connection manager owns it. Main thread only.
class ControlStreamerModel final : public StreamerDelegate,
                                   public ControllerConnectRoomDelegate,
                                   public ClipboardDelegate,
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
    // The last lock state the remote side reported; kept across reconnects.
    std::optional<VexoPb_SecureDesktopState> controlledScreenLockState;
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
    // The toast of a creation's result, when it failed: the device's code, the code of a call the session could not
    // complete, or no code where the failure has none.
    [[nodiscard]] static std::optional<std::string>
    virtualDisplayCreateFailureText(const Promise<VexoPb_RpcResponse>::Result& result);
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
    void didReceiveText(SentProtoBufMessageChannel channel, const std::string& text) override;
    void didUpdateConnectionHandle(uint64_t handle) override;
    void echoChannelDidReady(bool isReady, const std::optional<VexoPb_FeatureFlag>& serverFeatureList) override;
    void handleEchoResponse(const std::optional<VexoPb_FeatureFlag>& serverFeatureList) override;
    // The clipboard manager's handler of plain text copied on an older peer; wired by the clipboard side.
    std::function<void(const std::string&)> receiveSimpleText;
    // A remote input action sent as JSON text on the control channel; only a controller rumble has an effect.
    void handleRemoteActionText(const std::string& text);

    // ---- Messages from the peer ------------------------------------------------------------------------------
    void handleForSimpleAction(const VexoPb_SimpleAction& action);
    void handleForCaptureConfigResponse(const VexoPb_CaptureConfigResponse& response);
    void handleForReportError(const VexoPb_ReportError& report);
    // The peer's clipboard requests go to the session's clipboard manager, which wires this.
    std::function<void(const VexoPb_ClipboardRequest&)> handleClipboardRequest;
    // The session's services to its clipboard manager.
    [[nodiscard]] bool windowIsKey() override;
    [[nodiscard]] Promise<VexoPb_RpcResponse> sendClipboardRpc(const VexoPb_RpcRequest& request,
                                                               std::optional<SentProtoBufMessageChannel> channel,
                                                               std::function<void(int)> channelResult) override;
    void sendClipboardMessage(const VexoPb_RpcResponse& response);

    // ---- Clipboard (ControlStreamerModel+Clipboard.cpp) ------------------------------------------------------
    // Made on first use, with this session as its delegate; kept as long as the session.
    [[nodiscard]] ClipboardManager& clipboard();
    void sendClipboardMessage(const VexoPb_ClipboardResponse& response) override;
    [[nodiscard]] std::optional<VexoPb_FeatureFlag> peerFeatureList() override;
    [[nodiscard]] std::optional<std::string> clipboardDeviceId() override;
    void sendClipboardText(const std::string& text) override;
    void clipboardFilesLeftOut(const std::vector<std::string>& names) override;
    void clipboardFilesNotUtf8(const std::vector<std::string>& names) override;
    void clipboardFilesRefused(const std::string& name) override;
    void clipboardPictureTooLarge() override;
    // The pasteboard is announced once, 0.5 s after the peer came up, while no frame was shown yet.
    void scheduleClipboardOffer();
    void showPrivacyScreenQuitAlert();
    // The title of the automatic item of the quality menu for the quality the remote side reported.
    [[nodiscard]] static std::string qualityMenuTitle(std::optional<int> reportedQuality);

    // ---- Session start -------------------------------------------------------------------------------------
    void syncRemoteUserConfigFirstConnect();
    void checkSystemMetrics();
    void callBackSystemMetrics(const VexoPb_SystemMetrics& systemMetrics);
    void checkScreenLockState();
    void screenLockStateChange(const VexoPb_SecureDesktopState& sdState);
    void handleScreenLockStateAfterPBReady();
    // True when the device's version is at least 1.0.0.
    [[nodiscard]] bool checkDeviceFileTransferVersion();

    // ---- Screen list and picture quality -------------------------------------------------------------------
    void handleForScreensInfo(const VexoPb_ScreenSources& input);
    void streamerDidUpdateScreenInfos(const Screens& screens, std::int32_t selectedID);
    // A cursor shape from the peer's system_state_change message.
    void handleForSystemCursorChangeAll(const VexoPb_Message& message);
    void handleForReportQosStats(const VexoPb_ReportQosStats& input);
    void resetAutoQualityReport();
    [[nodiscard]] std::string qualityFrameDetailText() const;
    // The remote privacy screen is off: recorded and the open menu rebuilt.
    void updateFloatingBallMenuPriceScreen();

    // ---- Commands to the controlled side -------------------------------------------------------------------
    void launchApp(const LaunchAppInfo& info);
    void launchPendingApp();
    void sendLaunchApp(const LaunchAppInfo& info);
    void sendSimpleAction(vexo_pb::SimpleAction::ActionType action);
    // The device's file-transfer connection keeps its desktop capture: a control session takes it over once its
    // channel is ready and hands it back when it closes.
    void checkIsNeedStartCaptureDesktop();
    void checkIsNeedStopCaptureDesktop();
    void sendMuteSystem();
    void sendMuteRestore();
    void sendMutePermanent();
    void sendMuteTemporary();
    void sendSetAutoLock(bool on);
    void requestPrivacyScreen(bool on);
    // The time of the first frame of the last session with the device, for the home windows.
    void recordUserControlTime();
    void showVirtualDisplayErrorToast(const VexoPb_ReportError& report);

    // ---- Upgrades of the remote side ---------------------------------------------------------------------------
    [[nodiscard]] SilentUpgrade& silentUpgrade();
    [[nodiscard]] TriggerUpgrade& triggerUpgrade();
    // Forwarded to the control page's silent-upgrade overlay.
    void showSilentUpgradeLoading(bool show);
    void updateSilentUpgradeLoadingText(const std::string& text);
    void updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds);
    void updateSilentUpgradeLoadingResult(SilentUpgradeFinishResult result);
    [[nodiscard]] std::string getSilentUpgradeLoadingResultText();
    // Asks the user whether the remote side should be upgraded for a feature that needs a newer one; source as
    // TriggerUpgrade::showPopUpWhenControlledVersionIsLow takes it.
    void showPopUpWhenControlledVersionIsLow(int source);
    // The window is closing for good: the count-downs stop and a late outcome reconnects nothing.
    void stopUpgradeCountDowns();

    // ---- Connection-quality tips -----------------------------------------------------------------------------
    [[nodiscard]] ConnectInfoRecordTip& recordTip();
    void handleNetworkObserverForLocal(RecordTipType type);
    void handleNetworkObserverForStreamer(StreamerAbnormalReason type);
    [[nodiscard]] bool isAtLowestVideoSetting() const;

private:
    void showClipboardFilesWarning(const std::string& text);
    ControlStreamerModel();
    // The tip procedure the two observers share; exactly one of the two is given.
    void handleRecordTip(std::optional<RecordTipType> local, std::optional<StreamerAbnormalReason> engine);
    // The peer's clipboard requests and plain text go to the clipboard manager.
    void wireClipboard();

    // On the text channel through the window's input-event manager; nothing without one.
    void sendTextMessage(const VexoPb_Message& which);
    int sendRpcContent(VexoPb_Message& message, const PbRpcRequest& request);
    // The reconnect rule of the room log-out and the peer error.
    void reconnectOrGiveUp(bool roomPath, int32_t errorCode);
    void firstFrame();
    void reportPeerConnectedBeforeFirstFrame();
    [[nodiscard]] std::vector<StatisticsParam> sessionParams() const;
    [[nodiscard]] bool ignoresConnectActions() const;

    std::optional<streamer::ConnectionControllerRoomState> connectionRoomState_;
    std::optional<streamer::ConnectionPeerConnectionState> connectionPeerState_;
    std::shared_ptr<PbRpcManager> pbRpcManager_;
    std::shared_ptr<SilentUpgrade> silentUpgrade_;
    std::shared_ptr<TriggerUpgrade> triggerUpgrade_;
    std::unique_ptr<ConnectInfoRecordTip> recordTip_;
    std::shared_ptr<ClipboardManager> clipboard_;
};
