#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Module/ControlDevice/Model/ControlEventManaging.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Platform/NotificationCenter.h"

namespace {

bool fileTransferIsConnecting(const std::optional<std::string>& deviceId) {
    const auto& ask = ConnectManager::programWindows().fileTransferIsConnecting;
    return deviceId && ask && ask(*deviceId);
}

// On the control channel, where the controlled side's capture commands go.
void sendControlAction(const std::shared_ptr<ConnectManager>& owner, vexo_pb::SimpleAction::ActionType action) {
    auto events = owner ? owner->controlEventManager() : nullptr;
    if (!events)
        return;
    VexoPb_Message which;
    which.mutable_simple_action()->set_action(action);
    std::string bytes;
    if (!events->makeMessage(which).SerializeToString(&bytes))
        return;
    (void)events->sendPbControlData(bytes);
}

} // namespace

void ControlStreamerModel::checkIsNeedStartCaptureDesktop() {
    if (!fileTransferIsConnecting(deviceId))
        return;
    Log::info("控制页-采集相关-启动采集");
    NotificationCenter::defaultCenter().post(NotificationName::refreshHomeData, nullptr);
    auto owner = manager.lock();
    sendControlAction(owner, vexo_pb::SimpleAction::ACTION_TYPE_CAPTURE_DESKTOP);
    sendControlAction(owner, vexo_pb::SimpleAction::ACTION_TYPE_ACQUIRE_SYSTEM_INFO);
}

void ControlStreamerModel::checkIsNeedStopCaptureDesktop() {
    if (!fileTransferIsConnecting(deviceId))
        return;
    Log::info("控制页-采集相关-停止采集");
    auto owner = manager.lock();
    if (owner) {
        owner->stopVideoRender();
        owner->stopAudioRender();
    }
    sendControlAction(owner, vexo_pb::SimpleAction::ACTION_TYPE_QUIT_CAPTURE);
}
