#pragma once

#include "Bridge/RenderInfoModel.h"
#include "Bridge/StreamerDelegate.h"
#include "Bridge/StreamerStates.h"
#include "Common/ControllerRoom/ConnectErrorType.h"
#include "Common/ControllerRoom/ControllerConnectRoomDelegateBox.h"
#include "Common/ControllerRoom/ControllerConnectRoomType.h"
#include "Common/ControllerRoom/ProbingDelegate.h"
#include "Common/ControllerRoom/RoomDelegateRef.h"
#include "Common/ControllerRoom/RoomLinkState.h"
#include "Common/ControllerRoom/SentProtoBufMessageChannel.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/Response/JoinRoomResponse.h"
#include "Platform/Promise.h"
#include "Proto/PbSequenceStamper.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProbingViewModel;
struct ReceivedPacket;
class StreamerManager;
class StreamerViewContainer;

// The connection room of one remote device: it obtains a room token from the service, logs into the device's
// signalling room through the engine bridge, connects to the device, probes the new channel, and sends and
// receives the session's messages. Rooms are made by the room registry and live across sessions; the session
// models register with them and are held weakly. Main thread only.
class ControllerConnectRoom final : public StreamerDelegate,
                                    public ProbingDelegate,
                                    public std::enable_shared_from_this<ControllerConnectRoom> {
public:
    static constexpr int kNoHandle = 22201;
    static constexpr int kSerializingFailed = 22202;
    // A caller waiting for a login or a connect is answered at the latest after this.
    static constexpr double kWaiterTimeout = 60;
    static constexpr std::string_view errorDomain = "ControllerConnectRoom";

    [[nodiscard]] static std::shared_ptr<ControllerConnectRoom>
    make(std::string deviceId, ControllerConnectRoomType type, std::optional<std::string> assistPassCode);
    ~ControllerConnectRoom() override;

    // ---- Login, token and retries -----------------------------------------------------------------------------

    // The handle of the logged-in engine room. A logged-in room answers at once; otherwise the service is asked
    // for a token (a join, an assistance join, or a refresh of the last one) and the engine logs in with it. Calls
    // that arrive while a login runs are answered together with it. The delegate is registered in every case.
    [[nodiscard]] Promise<uint64_t> loginRoom(bool forceJoin, const RoomDelegateRef& delegate);
    // The login, up to 3 attempts 3 s apart; 2002, 2006 and 2007 of the service are not retried.
    [[nodiscard]] Promise<uint64_t> loginRoomWithRetry(bool forceJoin, const RoomDelegateRef& delegate);
    void fetchTokenSuccess(const JoinRoomResponse& response);
    void handlerError(const Error& error);
    // Leaves the engine room; the next login joins afresh. With a caller, only that caller's waiting logins and
    // connects are told the room has gone: another window sharing the room waits for the next login. Without
    // one, every waiter is told.
    void exitRoom(const std::optional<std::string>& reason, const StreamerDelegate* caller = nullptr);

    // ---- Connect, channels and messages -----------------------------------------------------------------------

    void registerDelegate(const RoomDelegateRef& delegate);
    // Drops the object's boxes without touching the connection: it hears nothing more from the room.
    void unregisterDelegate(const StreamerDelegate* delegate);
    // Connects the logged-in room with the connect data, or logs in first. A connected room answers at once and
    // replays the connection's state to the object registering.
    [[nodiscard]] Promise<uint64_t> startConnect(const RoomDelegateRef& with, std::optional<std::string> appData,
                                                 std::optional<std::string> controlId);
    // Unregisters the object and, when no registered object is left alive, disconnects the peer.
    void disConnect(const RoomDelegateRef& delegate, const std::optional<std::string>& reason);

    // Stamp the message with the room's sequence number and the time, and send it: 0, the engine's code, 22200
    // from the bridge, 22201 without a handle, 22202 when it cannot be serialised.
    int sentProtoBufControlMessage(const VexoPb_Message& pbMessage) override;
    int sentProtocolBufferTextMessage(const VexoPb_Message& pbMessage);
    int sentFileTransferMessage(const VexoPb_Message& pbMessage);
    // The same on the given channel, stamping the envelope itself rather than a copy of it: for bulk data.
    int sendStampingInPlace(SentProtoBufMessageChannel channel, VexoPb_Message& pbMessage);
    [[nodiscard]] VexoPb_Message stampOutgoing(VexoPb_Message message);
    // Decodes what arrived on a channel; true when it was a session message.
    bool pbReceiveData(SentProtoBufMessageChannel channel, const std::string& data, int32_t length,
                       std::string_view logFlag);

    bool startVideoRender(StreamerViewContainer& view, const RenderInfoModel* renderInfo, uint32_t videoTrackIndex);
    void stopVideoRender(uint32_t videoTrackIndex);
    void startAudioRender();
    void stopAudioRender();

    // ---- Message log ------------------------------------------------------------------------------------------

    // logLevel 0 writes at info level, 1 at debug level, anything else nothing.
    void sentLog(const VexoPb_Message& message, SentProtoBufMessageChannel type, int logLevel) const;
    void receiveLog(const VexoPb_Message& message, std::string_view logFlag) const;

    // ---- Engine callbacks -------------------------------------------------------------------------------------

    void streamerDidReciveMediaTrackType(int64_t type, uint32_t trackIndex) override;
    void streamerFrameChange(int32_t frameChange, int32_t videoFrameContent, int32_t sourceID, uint32_t videoTrackIndex,
                             streamer::ViewPortModel viewPort, uint64_t handle) override;
    void streamerConnectionControllerRoomState(streamer::ConnectionControllerRoomState state, int32_t errorCode,
                                               uint64_t handle) override;
    void streamerConnectionControllerPeerState(streamer::ConnectionPeerConnectionState state, int32_t errorCode,
                                               uint64_t handle) override;
    void streamerPush(const std::string& text) override;
    void streamerUpdateConnectInfo(const ConnectionStats& stats) override;
    void streamerDidReceiveBinaryData(const std::string& data, int32_t length) override;
    void streamerDidReceiveControlData(const std::string& data, int32_t length) override;
    void streamerDidReceiveTextData(const std::string& data, int32_t length) override;
    void streamerDidReceiveFileData(const std::string& data, int32_t length) override;
    void streamerOnNatInfo(const std::string& text) override;
    void streamerOnIceSelectedCandidatePairChangedInfo(const std::string& text) override;
    void streamerDidReceiveEventReport(const std::string& event, int32_t eventLength,
                                       const std::optional<std::string>& json, int32_t jsonLength) override;
    void streamerDidReceiveDualNegotiateCapability(const std::string& json) override;

    // ---- State ------------------------------------------------------------------------------------------------

    [[nodiscard]] const std::string& deviceId() const { return deviceId_; }
    [[nodiscard]] ControllerConnectRoomType connectType() const { return connectType_; }
    [[nodiscard]] const std::optional<std::string>& assistPassCode() const { return assistPassCode_; }
    void setAssistPassCode(std::optional<std::string> code) { assistPassCode_ = std::move(code); }
    [[nodiscard]] const RoomLinkState& linkState() const { return link_; }
    [[nodiscard]] bool connecting() const { return link_.phase() == RoomLinkState::Phase::connecting; }
    [[nodiscard]] uint64_t connectionHandle() const { return link_.handle(); }
    [[nodiscard]] const std::optional<JoinRoomResponse>& roomInfo() const { return roomInfo_; }
    [[nodiscard]] std::optional<streamer::ConnectionControllerRoomState> roomConnectionState() const {
        return roomConnectionState_;
    }
    [[nodiscard]] streamer::ConnectionPeerConnectionState peerConnectionState() const { return peerConnectionState_; }
    [[nodiscard]] bool isLoggingRoom() const { return link_.isLoggingIn(); }
    [[nodiscard]] bool needWaitResultOfLoginRoom() const { return link_.phase() == RoomLinkState::Phase::engineLogin; }
    [[nodiscard]] int32_t peerConnectedErrCode() const { return peerConnectedErrCode_; }
    [[nodiscard]] int32_t roomConnectedErrCode() const { return roomConnectedErrCode_; }
    [[nodiscard]] uint32_t audioTrackIndex() const { return audioTrackIndex_; }
    [[nodiscard]] const std::vector<uint32_t>& videoTrackIndexs() const { return videoTrackIndexs_; }
    [[nodiscard]] ProbingViewModel& probingViewModel();
    [[nodiscard]] int64_t sentPbSeq() const { return stamper_.sentPbSeq(); }
    [[nodiscard]] const std::optional<VexoPb_FeatureFlag>& serverFeatureList() const { return serverFeatureList_; }
    [[nodiscard]] const std::vector<ControllerConnectRoomDelegateBox>& roomRegisterDelegateBoxs() const {
        return roomRegisterDelegateBoxs_;
    }
    // At least one registered object is still alive.
    [[nodiscard]] bool isInUse() const;

private:
    ControllerConnectRoom(std::string deviceId, ControllerConnectRoomType type,
                          std::optional<std::string> assistPassCode);

    // A caller waiting for a login or a connect, and the object that asked (null for the room's own calls).
    struct Waiter {
        Resolver<uint64_t> resolver;
        const StreamerDelegate* owner = nullptr;
    };

    [[nodiscard]] Promise<uint64_t> addLoginWaiter(const StreamerDelegate* owner);
    [[nodiscard]] Promise<uint64_t> addConnectWaiter(const StreamerDelegate* owner);
    void resolveLoginWaiters(uint64_t handle);
    void rejectLoginWaiters(const Error& error);
    // Rejects the waiters the caller added; every waiter when there is no caller.
    void rejectWaitersOf(const StreamerDelegate* caller, const Error& error);
    void resolveConnectWaiters(uint64_t handle);
    // The connect in progress reached the peer: the callers waiting for it, not those parked on a re-login.
    void resolveWaitersOfConnect(uint64_t handle);
    void rejectConnectWaiters(const Error& error);
    // A login attempt failed: its waiters learn it, and so do the connect callers, unless they are parked on the
    // room's own re-login.
    void rejectWaitersOfFailedLogin(const Error& error);
    void requestToken(const API& target, std::shared_ptr<ConnectErrorType> errorType);
    void leaveEngineRoom(const std::optional<std::string>& reason);
    int send(SentProtoBufMessageChannel channel, std::string_view logName, VexoPb_Message& pbMessage);
    struct IncomingPacket;
    void handleReceived(SentProtoBufMessageChannel channel, const std::string& data, int32_t length,
                        std::string_view logFlag);
    void deliverReceived(SentProtoBufMessageChannel channel, ReceivedPacket& packet, const std::string& data,
                         int32_t length, std::string_view logFlag);
    // Hands on, in arrival order, the packets whose decoding has ended.
    void deliverDecoded();
    bool receivePacket(SentProtoBufMessageChannel channel, ReceivedPacket& packet, int32_t length,
                       std::string_view logFlag);
    void handleEchoMessage(const VexoPb_Message& message);

    // The live registered objects, in registration order, taken before calling any of them.
    [[nodiscard]] std::vector<std::shared_ptr<StreamerDelegate>> liveDelegates() const;
    [[nodiscard]] std::vector<std::shared_ptr<ControllerConnectRoomDelegate>> liveRoomDelegates() const;

    std::string deviceId_;
    ControllerConnectRoomType connectType_;
    std::optional<std::string> assistPassCode_;
    StreamerManager& streamer_;
    std::vector<ControllerConnectRoomDelegateBox> roomRegisterDelegateBoxs_;
    RoomLinkState link_;
    std::optional<JoinRoomResponse> roomInfo_;
    std::vector<Waiter> waitLogginEndSeals_;
    std::vector<Waiter> waitConnectEndSeals_;
    // Connect callers parked on the room's own re-login, which retries: they are answered by its end, not by the
    // failure of one attempt.
    std::vector<Waiter> ownLoginConnectWaiters_;
    std::optional<streamer::ConnectionControllerRoomState> roomConnectionState_;
    streamer::ConnectionPeerConnectionState peerConnectionState_ =
        streamer::ConnectionPeerConnectionState::disconnected;
    int32_t peerConnectedErrCode_ = 0;
    int32_t roomConnectedErrCode_ = 0;
    uint32_t audioTrackIndex_ = 0;
    std::vector<uint32_t> videoTrackIndexs_;
    std::shared_ptr<ProbingViewModel> probingViewModel_;
    PbSequenceStamper stamper_;
    std::optional<VexoPb_FeatureFlag> serverFeatureList_;
    // The type under which a failure of the running login is booked.
    std::shared_ptr<ConnectErrorType> loginErrorType_;
    // Counts the logins started, so that an engine report acts on the login it was about and not on one a delegate
    // started while handling it.
    uint64_t loginRun_ = 0;
    // Packets received while a big one is decoded off the main queue, oldest first.
    std::deque<std::shared_ptr<IncomingPacket>> incoming_;
};
