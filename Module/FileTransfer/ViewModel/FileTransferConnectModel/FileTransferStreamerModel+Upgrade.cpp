/*
 * Asks the user whether to upgrade a peer whose version is low and sends the answer on as a
 * request. The question needs a window and a device id; the choice comes back through a callback
 * and goes either to an installed handler or to the shared upgrade request.
 */
#include "Common/Log/Log.h"
#include "Common/Tools/TriggerUpgrade.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferViewControllerRef.h"

namespace {
// The question that offers resumable transfers.
constexpr int kResumeSource = 1;
} // namespace

void FileTransferStreamerModel::showTriggerUpgradeAlert() {
    auto view = viewController();
    if (!view || !view->hasWindow() || !deviceId)
        return;
    std::weak_ptr<FileTransferStreamerModel> weak = weak_from_this();
    // The device id is copied into the callback, so the answer names the device the question was
    // about even if the model's own id changes meanwhile.
    TriggerUpgrade::showPopUpWhenControlledVersionIsLow(kResumeSource, *view, [weak, device = *deviceId](bool upgrade) {
        if (auto self = weak.lock())
            self->sendTriggerUpgradeChoice(device, upgrade);
    });
}

void FileTransferStreamerModel::sendTriggerUpgradeChoice(const std::string& deviceID, bool upgrade) {
    TriggerUpgradeRequestInput input;
    input.deviceID = deviceID;
    input.type = 1;
    // Both answers are sent, a refusal going out as the later option.
    input.extra = TriggerUpgradeRequestInput::extraFor(upgrade ? TriggerUpgradeChooseOptions::now
                                                               : TriggerUpgradeChooseOptions::later);
    Log::info("文件传输log - 升级选择-" + input.extra);
    // An installed handler takes the place of the shared request, so one choice is never sent by
    // both.
    if (sendRequestWhenChooseOption) {
        sendRequestWhenChooseOption(input);
        return;
    }
    TriggerUpgrade::sendRequestWhenChooseOption(input);
}
