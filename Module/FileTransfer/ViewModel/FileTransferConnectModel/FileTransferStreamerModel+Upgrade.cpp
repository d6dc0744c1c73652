#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferViewControllerRef.h"
#include "Resources/LocalizedTable.h"

void FileTransferStreamerModel::showTriggerUpgradeAlert() {
    auto view = viewController();
    if (!view || !view->hasWindow() || !deviceId)
        return;
    std::weak_ptr<FileTransferStreamerModel> weak = weak_from_this();
    view->showQuestionSheet(LocalizedTable::text("Control.Trigger.Filetransfer.Resume.Update.Alert.title"),
                            LocalizedTable::text("Control.Trigger.Filetransfer.Resume.Update.Alert.message"),
                            LocalizedTable::text("Control.Trigger.Upgrade.Alert.confirm"),
                            LocalizedTable::text("Control.Trigger.Upgrade.Alert.cancel"),
                            [weak, device = *deviceId](bool upgrade) {
                                if (auto self = weak.lock())
                                    self->sendTriggerUpgradeChoice(device, upgrade);
                            });
}

void FileTransferStreamerModel::sendTriggerUpgradeChoice(const std::string& deviceID, bool upgrade) {
    FileTransferTriggerUpgradeRequest input;
    input.deviceID = deviceID;
    input.type = 1;
    input.extra = std::string("{\"updateType\":") + (upgrade ? "1" : "2") + "}";
    Log::info("文件传输log - 升级选择-" + input.extra);
    if (sendRequestWhenChooseOption) {
        sendRequestWhenChooseOption(input);
        return;
    }
    makeAPIRequest<BaseResponse>(API::triggerUpdate(input.deviceID, input.type, input.sceen, input.extra))
        .observe([](const Promise<BaseResponse>::Result&) {});
}
