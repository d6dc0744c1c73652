#pragma once

#include "Common/Helper/Observable.h"
#include "Common/Storage/CustomVideoConfig.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Module/ControlDevice/Model/EnterSourceType.h"
#include "Platform/Error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ConnectManagerCrashCleanUp;
class ControllerConnectRoom;
class FileTransferStreamerModel;
class FileTransferViewControllerRef;

// Opens, rebuilds and closes the connection of one file-transfer window: it owns the window's session model,
// decides what a failed attempt leads to (a rebuild, at most five in a row, or closing the window with a
// message), forwards the loading texts to the window and sends the window's connection analytics. The window's
// view controller owns it. Main thread only.
class FileTransferConnectManager final : public std::enable_shared_from_this<FileTransferConnectManager> {
public:
    [[nodiscard]] static std::shared_ptr<FileTransferConnectManager>
    make(std::weak_ptr<FileTransferViewControllerRef> viewController, const ConnectDeviceInput& input);
    ~FileTransferConnectManager();
    FileTransferConnectManager(const FileTransferConnectManager&) = delete;
    FileTransferConnectManager& operator=(const FileTransferConnectManager&) = delete;

    // true: rejoin with a fresh token (a rebuild); false: the window's first connection.
    void startConnection(bool refreshToken);
    void reconnection();
    // true while rebuilding; false when the window gives the connection up.
    void removeSelfAndTerminal(bool forReconnect);
    // The end-of-session analytics of a window that never connected.
    void closeConnect();

    [[nodiscard]] FileTransferStreamerModel& controlStreamerModel();
    [[nodiscard]] std::shared_ptr<FileTransferStreamerModel> controlStreamerModelPointer();
    [[nodiscard]] std::shared_ptr<ControllerConnectRoom> roomManager() const { return roomManager_.lock(); }
    [[nodiscard]] std::shared_ptr<FileTransferViewControllerRef> containerViewController() const {
        return containerViewController_.lock();
    }
    [[nodiscard]] uint64_t connectionHandle() const { return connectionHandle_; }
    void setConnectionHandle(uint64_t handle) { connectionHandle_ = handle; }
    // The peer's levels, absent before the echo answer.
    [[nodiscard]] std::optional<VexoPb_FeatureFlag> serverFeatureList();

    std::optional<std::string> deviceId;
    std::shared_ptr<DeviceModel> deviceInfo;
    std::optional<bool> forceJoin;
    CustomVideoConfig customVideoConfig;
    Observable<bool> isConnecting{false};
    EnterSourceType enterSource = EnterSourceType::desktop;
    std::string sessionId;
    std::string streamerVersion;
    bool isNeedSentConnectDataEvent = true;

private:
    FileTransferConnectManager(std::weak_ptr<FileTransferViewControllerRef> viewController,
                               const ConnectDeviceInput& input);
    void initialize();
    void addObserver();
    void handleStartFailure(const Error& error);

    std::weak_ptr<FileTransferViewControllerRef> containerViewController_;
    std::weak_ptr<ControllerConnectRoom> roomManager_;
    std::shared_ptr<FileTransferStreamerModel> model_;
    std::shared_ptr<ConnectManagerCrashCleanUp> crashCleanUp_;
    uint64_t connectionHandle_ = 0;
    // Each attempt has its number; the outcome of an older one is dropped.
    uint64_t attempt_ = 0;
    bool isEnding_ = false;
};
