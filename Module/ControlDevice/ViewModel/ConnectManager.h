#pragma once

#include "Common/Helper/Observable.h"
#include "Common/Storage/CustomVideoConfig.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Module/ControlDevice/Model/ControlStateInfoModel.h"
#include "Module/ControlDevice/Model/ScreenSourceModel.h"
#include "Platform/Error.h"
#include "Platform/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ControlDeviceWindowing;
class ControlEventManaging;
class ControlStreamerModel;
class ControllerConnectRoom;
class ConnectManagerCrashCleanUp;

// Runs one control session for one control window: starts a connection (first connect, forced takeover, token
// refresh), decides what a failed start leads to, tears the connection down for a reconnect or for good, renders,
// polls the engine's statistics while connected, sends the picture configuration and reports the session's
// analytics. The window owns it; it owns the session model. Main thread only.
class ConnectManager final : public std::enable_shared_from_this<ConnectManager> {
public:
    // The window's overlay over the render page.
    static constexpr double kLoadingOffset = 260;
    static constexpr double kStatisticsInterval = 0.5;

    [[nodiscard]] static std::shared_ptr<ConnectManager> make(const ConnectDeviceInput& input);

    // What sessions ask of the program's other windows; the program fills it in at start.
    struct ProgramWindows {
        // The file-transfer window of the device is connecting.
        std::function<bool(const std::string& deviceId)> fileTransferIsConnecting;
    };
    [[nodiscard]] static ProgramWindows& programWindows();
    ~ConnectManager();
    ConnectManager(const ConnectManager&) = delete;
    ConnectManager& operator=(const ConnectManager&) = delete;

    // The window sets both right after creation.
    void setContainerWindowController(std::weak_ptr<ControlDeviceWindowing> window);
    void setControlEventManager(std::weak_ptr<ControlEventManaging> manager);

    // ---- Connection ------------------------------------------------------------------------------------------
    // true: log in again with a fresh token; false: the first start.
    void startConnection(bool refreshToken);
    void reconnection();
    // true: for a reconnect; false: for good (the window is closing).
    void removeSelfAndTerminal(bool forReconnect);
    void startUpdateInfo();
    void stopUpdateInfo();
    void startVideoRender();
    void stopVideoRender();
    void startAudioRender();
    void stopAudioRender();
    // The end-of-session analytics; the window calls it when it closes, before removeSelfAndTerminal(false).
    void closeConnect();

    // ---- Picture configuration -------------------------------------------------------------------------------
    void updateConfig(const ScreenSourceInput& input);
    void sendConfig(const ScreenSourceInput& input);
    void switchToScreen(std::int32_t screenId);
    void switchScreenByShortcut(bool next);
    void migrateFastQualityToCustomBitrate();
    // Stores customVideoConfig under the device key.
    void storeCustomVideoConfig();

    // ---- State -----------------------------------------------------------------------------------------------
    [[nodiscard]] ControlStreamerModel& controlStreamerModel();
    [[nodiscard]] std::shared_ptr<ControlStreamerModel> controlStreamerModelPointer();
    [[nodiscard]] std::shared_ptr<ControllerConnectRoom> roomManager() const { return roomManager_.lock(); }
    [[nodiscard]] std::shared_ptr<ControlDeviceWindowing> containerWindowController() const { return window_.lock(); }
    [[nodiscard]] std::shared_ptr<ControlEventManaging> controlEventManager() const { return eventManager_.lock(); }
    // deviceId, else sharedId, else the empty text.
    [[nodiscard]] std::string deviceKey() const;
    // The handle is stored here and in the input-event manager.
    void setConnectionHandle(uint64_t handle);
    [[nodiscard]] uint64_t connectionHandle() const { return connectionHandle_; }
    // The teardown for good has begun: nothing reconnects any more.
    [[nodiscard]] bool isEnding() const { return isEnding_; }

    std::optional<std::string> deviceId;
    std::optional<std::string> sharedId;
    std::optional<std::string> connectID;
    std::shared_ptr<DeviceModel> deviceInfo;
    std::optional<LaunchAppInfo> launchAppInfo;
    std::optional<ShowAppInfo> showAppInfo;
    std::optional<bool> forceJoin;
    EnterSourceType enterSource = EnterSourceType::desktop;
    CustomVideoConfig customVideoConfig;
    ControlStateInfoModel controlStateInfoModel;
    Observable<bool> isConnecting{false};
    std::string sessionId;
    std::string streamerVersion;
    bool isNeedSentConnectDataEvent = true;
    std::shared_ptr<ScreenSourceModel> currentScreenInfo = std::make_shared<ScreenSourceModel>();

private:
    explicit ConnectManager(const ConnectDeviceInput& input);
    void initialize();
    void addObserver();
    void recordLastControlledDevice();
    void handleStartFailure(const Error& error);
    void finishTeardown(uint64_t handle);
    void reportConnectDuration();
    void restartTipSampling();
    void handleCaptureSettingAnswer(const ScreenSourceInput& input, const VexoPb_RpcResponse& response);
    void showColorErrorToast(const VexoPb_Error& error);

    std::weak_ptr<ControllerConnectRoom> roomManager_;
    std::weak_ptr<ControlDeviceWindowing> window_;
    std::weak_ptr<ControlEventManaging> eventManager_;
    std::shared_ptr<ControlStreamerModel> model_;
    std::shared_ptr<ConnectManagerCrashCleanUp> crashCleanUp_;
    uint64_t connectionHandle_ = 0;
    std::unique_ptr<Timer> updateInfoTimer_;
    // Each attempt has its number; the outcome of an older one is dropped.
    uint64_t attempt_ = 0;
    bool isEnding_ = false;
};
