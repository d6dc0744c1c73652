/*
 * Starts and clears the poll timer and the windows of the session's clipboard, reached through the
 * connect manager's streamer model; without a connect manager the functions here do nothing.
 */
#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"

void ControlDeviceWindowController::startClipboardPolling() {
    // A shared session has no device of its own to keep in step with.
    if (!connectManager_ || !connectManager_->deviceId)
        return;
    auto& clipboard = connectManager_->controlStreamerModel().clipboard();
    // A timer already set is kept, so a repeated start does not replace it.
    if (!clipboard.timer())
        clipboard.setTimer(clipboard.makePollTimer());
}

void ControlDeviceWindowController::stopClipboardPolling() {
    if (connectManager_)
        connectManager_->controlStreamerModel().clipboard().setTimer(nullptr);
}

// Goes further than stopClipboardPolling: the paste watch and the clipboard's windows end too.
void ControlDeviceWindowController::closeClipboard() {
    if (!connectManager_)
        return;
    auto& clipboard = connectManager_->controlStreamerModel().clipboard();
    clipboard.setTimer(nullptr);
    clipboard.stopWatchingPaste();
    clipboard.closeAllWindow();
}
