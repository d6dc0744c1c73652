#pragma once

#include "Common/Tools/ConnectResolution.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferUpgradeSeam.h"
#include "Proto/VexoPb.h"

#include <functional>
#include <optional>
#include <string>

// What the file-transfer engine needs of its window: the loading views, the alerts, the remote pane's loading and
// send button, and the window model's close and restore steps. The window's view controller implements it; the
// engine holds it weakly, since the window may close while a reply is on its way. As the upgrade's host it carries
// the top toast of a device that has downloaded an update (`addTriggerUpgradeTopToast`). Main thread only.
class FileTransferViewControllerRef : public TriggerUpgradeHost {
public:
    virtual ~FileTransferViewControllerRef() = default;

    // ---- Centre loading -------------------------------------------------------------------------------------
    virtual void showCenterLoading(const std::string& text) = 0;
    virtual void hideCenterLoading() = 0;
    virtual void updateLoadingText(const std::string& text) = 0;

    // ---- Silent-upgrade loading -----------------------------------------------------------------------------
    virtual void showSilentUpgradeLoading(bool show) = 0;
    virtual void updateSilentUpgradeLoadingText(const std::string& text) = 0;
    // Absent clears the count.
    virtual void updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) = 0;
    virtual void updateSilentUpgradeLoadingResult(FileTransferUpgradeResult result) = 0;
    [[nodiscard]] virtual std::string getSilentUpgradeLoadingResultText() = 0;

    // ---- Alerts and window ----------------------------------------------------------------------------------
    // The disconnect alert; its confirmation closes the window.
    virtual void showDisconnectAlert(const std::string& message) = 0;
    // The view is in a window that can carry sheets and the top toast.
    [[nodiscard]] virtual bool hasWindow() const = 0;
    // The screen the window stands on.
    [[nodiscard]] virtual std::optional<ConnectResolution::Screen> screen() const = 0;
    // A question sheet whose first button answers true; closing it otherwise answers nothing.
    virtual void showQuestionSheet(const std::string& title, const std::string& message, const std::string& confirm,
                                   const std::string& cancel, std::function<void(bool)> completion) = 0;
    // No longer called: the session's `TriggerUpgrade` adds the toast through `addTriggerUpgradeTopToast` and
    // counts it down. Kept so that windows written against it still build.
    virtual void showTopTipsToAutoRestartAndUpdate() {}
    // The upgrade's question is the window's question sheet.
    void showTriggerUpgradeAlert(const std::string& title, const std::string& message, const std::string& confirm,
                                 const std::string& cancel, std::function<void(bool)> chosen) override {
        showQuestionSheet(title, message, confirm, cancel, std::move(chosen));
    }
    // Brings the control window of the device forward; false when there is none.
    virtual bool focusControlWindow(const std::string& deviceId) = 0;
    virtual void closeWindow() = 0;

    // ---- Remote pane ----------------------------------------------------------------------------------------
    virtual void showRemoteLoading() = 0;
    virtual void hideRemoteLoading() = 0;
    virtual void setRemoteSendButtonEnabled(bool enabled) = 0;

    // ---- The window model -----------------------------------------------------------------------------------
    virtual void keepLocalPathWhenCloseWindow() = 0;
    virtual void keepRemotePathWhenCloseWindow() = 0;
    virtual void saveStatusData() = 0;
    virtual void saveHeightRatio() = 0;
    virtual void stopAllTaskWhenClose() = 0;
    virtual void cancelAllTaskWhenClose() = 0;
    virtual void restoreTransferTasks() = 0;
    // Starts the rows the last close cut off again.
    virtual void addStatusItems(bool onlyAutoPaused) = 0;
    virtual void loadRemoteRootPath(std::function<void()> block, std::function<void()> errorHandler) = 0;
    virtual void loadRemoteInitData() = 0;
    // A file-transfer request of the peer, for the download direction's running operations.
    virtual void handlePeerRequest(const VexoPb_FileTransferFtpRequest& request) = 0;
};
