#pragma once

#include "DevService/SimDevice/SimDeviceOptions.h"
#include "DevService/SimDevice/SyntheticPicture.h"
#include "Platform/DispatchQueue.h"
#include "Proto/PbSequenceStamper.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class SimClipboard;
class SimFileSystem;

// What a simulated device was sent: a decoded envelope, or the text of a packet that was none.
struct SimReceived {
    uint32_t peer = 0;
    uint32_t channel = 0; // a QuarnChannel
    std::shared_ptr<const VexoPb_Message> message;
    std::string text;
};

// A controlled device on the engine stand-in's controlled side: it joins its room with a token, answers the echo
// handshake with its feature levels, answers remote procedure calls by request id, keeps a screen list and sends
// synthetic video at the size asked for. Its work runs on a queue of its own; every method may be called from any
// thread.
class SimDevice final : public std::enable_shared_from_this<SimDevice> {
public:
    [[nodiscard]] static std::shared_ptr<SimDevice> create(SimDeviceOptions options);
    ~SimDevice();
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    // Creates the device's room with a token for its controlled side; false when the engine gave no handle. The
    // room then logs in on its own: roomState() tells when it is in. A room whose link the engine gave up on is
    // made again, after a pause on the dispatch clock that grows to kLongestRejoinPause, for as long as the device
    // has not left: a device elsewhere keeps coming back to the service.
    [[nodiscard]] bool join(const std::string& token, const std::vector<std::string>& servers);
    void leave();

    [[nodiscard]] const std::string& deviceId() const { return options_.deviceId; }
    static constexpr double kFirstRejoinPause = 1;
    static constexpr double kLongestRejoinPause = 5;

    // The last ConnectionControlledRoomState; ConnectionControlledRoomUnknown before the first.
    [[nodiscard]] uint32_t roomState() const;
    // Rooms made since the last join(), the first included.
    [[nodiscard]] uint32_t roomsMade() const;
    [[nodiscard]] std::vector<uint32_t> connectedPeers() const;
    [[nodiscard]] std::vector<SimReceived> received() const;
    // The application launches the device was asked for, in order.
    [[nodiscard]] std::vector<VexoPb_LaunchApp> launchedApps() const;
    // The size of the picture the device sends now, from its current screen.
    [[nodiscard]] std::pair<int32_t, int32_t> pictureSize() const;
    [[nodiscard]] uint64_t framesSent() const;

    // The connect options the last connecting peer sent, decoded; nothing before one sent any.
    [[nodiscard]] std::shared_ptr<const VexoPb_ConnectOptions> lastConnectOptions() const;
    // Capture-setting answers carry these errors (code, detail) from now on; empty for none.
    void setCaptureSettingErrors(std::vector<std::pair<int32_t, std::string>> errors);
    // Virtual-display creation answers with this code; only 0 creates a display.
    void setCreateVirtualDisplayCode(int32_t code);

    // Metrics queries are answered with this setting (nothing: the answer carries none).
    void setMetricsSetting(std::optional<vexo_pb::SettingMetric> setting);
    // Lock-state queries are answered with this state on the control channel; nothing: not answered.
    void setLockState(std::optional<VexoPb_SecureDesktopState> state);
    void setFeatureLevels(const FeatureLevels& levels);
    [[nodiscard]] FeatureLevels featureLevels() const;
    void setAnswersEcho(bool answers);
    void setAnswersRpc(bool answers);
    // Held answers go out, in order, on release.
    void holdRpcAnswers(bool hold);
    void releaseHeldRpcAnswers();
    // Metrics answers are held too, until releaseHeldRpcAnswers().
    void holdMetricsAnswers(bool hold);

    // Sends stamped with the device's own sequence number and the time; peer 0 reaches every connected peer.
    int32_t send(uint32_t peer, uint32_t channel, VexoPb_Message message);
    // Sends exactly what it is given.
    int32_t sendAsIs(uint32_t peer, uint32_t channel, const VexoPb_Message& message);
    int32_t sendText(uint32_t peer, uint32_t channel, const std::string& text);
    // One frame to every connected peer now.
    void publishFrame();
    void disconnectPeer(uint32_t peer);
    // Waits until the work queued so far has run.
    void sync();
    // The device's clipboard and its hooks.
    [[nodiscard]] SimClipboard& clipboard() { return *clipboard_; }
    // The device's files and transfers, and their hooks.
    [[nodiscard]] SimFileSystem& fileSystem() { return *fileSystem_; }

    // ---- The remote side's system, upgrades and reports (SimDevice+System.cpp) ----
    // Unlock requests (action 15) are checked against this password: the right one unlocks the screen (the new
    // lock state goes to every peer), a wrong one is answered with the error report -5; nothing: no answer at all.
    void setUnlockPassword(std::optional<std::string> password);
    // The password the last unlock request carried; nothing before one came or when its text did not decode.
    [[nodiscard]] std::optional<std::string> lastUnlockKey() const;
    // The screen locks or unlocks: kept for queries and sent to every peer on the control channel.
    void changeLockState(VexoPb_SecureDesktopState state);
    // Privacy-screen requests are answered with this code.
    void setPrivateScreenAnswer(int32_t code);
    // An error report to every peer on the text channel.
    void reportError(int32_t code,
                     vexo_pb::ReportError::Action action = vexo_pb::ReportError::RE_ACTION_CAPTURE_DESKTOP,
                     std::string text = {});
    // A quality report to every peer on the text channel.
    void reportQualityStats(VexoPb_ReportQosStats stats);
    // A cursor shape to every peer on the control channel.
    void sendCursorShape(VexoPb_CursorShape shape);
    // A game controller in this slot should rumble: the JSON action on the control channel.
    void sendGamePadVibration(int32_t index, int32_t leftMotor, int32_t rightMotor);
    // Restarts as for an upgrade: every peer is dropped and the room left; after `seconds` on the dispatch clock
    // the device joins again with its last token.
    void restartForUpgrade(double seconds);

    // From the engine, through SimDeviceEngine.
    void roomStateChanged(uint32_t room, uint32_t state, int32_t code);
    void peerChanged(uint32_t peer, uint32_t state, std::string appData);
    void dataReceived(uint32_t peer, uint32_t channel, std::string bytes);

    // Ctrl+Alt+Shift with T, I or F typed into the device's picture copies a text, a picture or a few files on the
    // device, toward the controlling computer (SimDevice+Copies.cpp).
    static constexpr int64_t kCopyTextKey = 'T';
    static constexpr int64_t kCopyImageKey = 'I';
    static constexpr int64_t kCopyFilesKey = 'F';

private:
    void logInput(const std::string& text) const;
    // Queue only: follows the keys held down on the device and copies on a chord.
    void noteKeys(const std::string& text);
    void copyForChord(int64_t key);
    struct Peer {
        bool connected = false;
        bool screensSent = false;
        // A peer connected for file transfer is sent no picture.
        bool watchesDesktop = true;
    };

    explicit SimDevice(SimDeviceOptions options);

    // Queue only.
    void handle(uint32_t peer, uint32_t channel, const VexoPb_Message& message);
    void answerEcho(uint32_t peer, const VexoPb_Message& request);
    void answerRpc(uint32_t peer, const VexoPb_Message& request);
    // SimDevice+System.cpp.
    void answerUnlock(uint32_t peer, const VexoPb_SimpleAction& action);
    [[nodiscard]] int32_t privateScreenAnswer() const;
    void sendToPeers(uint32_t channel, VexoPb_Message message);
    [[nodiscard]] uint32_t createRoomNow(const std::string& token, const std::vector<std::string>& servers);
    // Queue only: the room the engine gave up on is made again after the pause.
    void rejoinLater(uint32_t lostRoom);
    void applyCaptureSize(int32_t screenId, int32_t width, int32_t height);
    void applyConnectOptions(const std::string& appData);
    // The connected peers that are sent the picture.
    [[nodiscard]] std::vector<uint32_t> desktopViewers() const;
    void sendScreens(uint32_t peer);
    // The list again, to a peer that asks for the system's facts.
    void resendScreens(uint32_t peer);
    void screensChanged();
    int32_t sendNow(uint32_t peer, uint32_t channel, VexoPb_Message message, bool stamp);
    void publishNow();
    void scheduleFrames();
    SimScreen* currentScreen();

    const SimDeviceOptions options_;
    DispatchQueue queue_;
    std::unique_ptr<SimClipboard> clipboard_;
    std::unique_ptr<SimFileSystem> fileSystem_;
    uint32_t room_ = 0;

    mutable std::mutex mutex_; // what the accessors read
    uint32_t roomState_;
    uint32_t roomsMade_ = 0;
    std::map<uint32_t, Peer> peers_;
    std::vector<SimReceived> received_;
    std::vector<VexoPb_LaunchApp> launchedApps_;
    std::vector<SimScreen> screens_;
    int32_t currentScreenId_;
    uint64_t framesSent_ = 0;
    FeatureLevels featureLevels_;
    bool answersEcho_;
    bool answersRpc_;
    bool holdAnswers_ = false;
    bool holdMetrics_ = false;
    std::shared_ptr<const VexoPb_ConnectOptions> lastConnectOptions_;
    std::vector<std::pair<int32_t, std::string>> captureSettingErrors_;
    int32_t createVirtualDisplayCode_ = 0;
    std::optional<vexo_pb::SettingMetric> metricsSetting_;
    std::optional<VexoPb_SecureDesktopState> lockState_;

    // Queue only.
    std::vector<std::pair<uint32_t, VexoPb_Message>> heldAnswers_;
    PbSequenceStamper stamper_;
    SyntheticPicture picture_;
    bool framesScheduled_ = false;
    int32_t nextVirtualId_ = 100;

    // SimDevice+System.cpp; under mutex_.
    std::optional<std::string> unlockPassword_;
    std::optional<std::string> lastUnlockKey_;
    int32_t privateScreenAnswer_ = 0;
    // Queue only: the modifier keys held down (SimDevice+Copies.cpp).
    std::set<int64_t> heldModifiers_;
    // Queue only: what the device joined with, for a restart.
    std::string joinToken_;
    std::vector<std::string> joinServers_;
    // Queue only: the pause before the next rejoin; back to the first once a room is in.
    double rejoinPause_ = kFirstRejoinPause;
};
