#include "Common/Tools/TriggerUpgrade.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Platform/Timer.h"
#include "Proto/VexoPb.h"
#include "Resources/LocalizedTable.h"

std::string TriggerUpgradeRequestInput::description() const {
    return "deviceID: " + deviceID + ", type: " + std::to_string(type) + ", sceen: " + sceen + ", extra: " + extra;
}

std::string TriggerUpgradeRequestInput::extraFor(TriggerUpgradeChooseOptions option) {
    return "{\"updateType\":" + std::to_string(static_cast<int>(option)) + "}";
}

std::shared_ptr<TriggerUpgrade> TriggerUpgrade::make() {
    return std::shared_ptr<TriggerUpgrade>(new TriggerUpgrade());
}

TriggerUpgrade::TriggerUpgrade() = default;
TriggerUpgrade::~TriggerUpgrade() = default;

void TriggerUpgrade::showPopUpWhenControlledVersionIsLow(int source, TriggerUpgradeHost& window,
                                                         std::function<void(bool)> completion) {
    std::string_view title = "Control.Trigger.Common.Update.Alert.title";
    std::string_view message = "Control.Trigger.Common.Update.Alert.message";
    if (source == 0) {
        title = "Control.Trigger.Upgrade.Alert.title";
        message = "Control.Trigger.Upgrade.Alert.message";
    } else if (source == 1) {
        title = "Control.Trigger.Filetransfer.Resume.Update.Alert.title";
        message = "Control.Trigger.Filetransfer.Resume.Update.Alert.message";
    }
    window.showTriggerUpgradeAlert(LocalizedTable::text(title), LocalizedTable::text(message),
                                   LocalizedTable::text("Control.Trigger.Upgrade.Alert.confirm"),
                                   LocalizedTable::text("Control.Trigger.Upgrade.Alert.cancel"),
                                   [completion = std::move(completion)](bool now) {
                                       Log::info(now ? "触发更新-弹出更新选择弹窗-用户点了立即更新"
                                                     : "触发更新-弹出更新选择弹窗-用户点了暂不更新");
                                       if (completion)
                                           completion(now);
                                   });
}

void TriggerUpgrade::sendRequestWhenChooseOption(const TriggerUpgradeRequestInput& input) {
    Log::info("触发更新-同步用户选择到被控-发送入参-" + input.description());
    (void)makeAPIRequest<BaseResponse>(API::triggerUpdate(input.deviceID, input.type, input.sceen, input.extra))
        .done([](const BaseResponse&) { Log::info("触发更新-同步用户选择到被控-请求成功"); })
        .catchError([](const Error& error) {
            Log::info("触发更新-同步用户选择到被控-请求失败");
            Log::debug("触发更新-同步用户选择到被控-请求失败-" + error.description());
        });
}

bool TriggerUpgrade::isReceiveControlledDownloadIsReady(int32_t code) {
    Log::info("触发更新-判断是否收到被控端是否已经下载解压好-" + std::to_string(code) + "，需要的是-8");
    return code == kDownloadReadyCode;
}

void TriggerUpgrade::showTopTipsToAutoRestartAndUpdate(TriggerUpgradeHost& view) {
    Log::info("触发更新-弹出顶部提示-让用户选择是否暂不更新的提示");
    if (topToastTimer_) {
        Log::info("触发更新-弹出顶部提示-已经有弹窗了");
        return;
    }
    std::weak_ptr<TriggerUpgrade> weak = weak_from_this();
    topToast = view.addTriggerUpgradeTopToast(
        [weak] {
            if (auto self = weak.lock())
                self->sendStopUpdate();
        },
        [weak] {
            Log::info("触发更新-弹出顶部提示-弹窗关闭了");
            if (auto self = weak.lock())
                self->cancelTopToastTimer();
        });
    topToastCount = 0;
    topToastTimer_ = Timer::scheduled(1, true, [weak] {
        if (auto self = weak.lock())
            self->startTopToastTimer();
    });
    startTopToastTimer();
}

void TriggerUpgrade::startTopToastTimer() {
    Log::info("触发更新-弹出顶部提示-每秒执行倒计时");
    if (topToastCount >= topToastTimeout) {
        Log::info("触发更新-弹出顶部提示-够十秒，取消倒计时");
        cancelTopToastTimer();
        if (topToast)
            topToast->removeFromSuperview();
        return;
    }
    Log::info("触发更新-弹出顶部提示-继续倒计时 " + std::to_string(topToastCount) + "s");
    const int shown = topToastTimeout - 1 - topToastCount;
    topToastCount += 1;
    if (topToast)
        topToast->setTitle(LocalizedTable::formatted("Control.Trigger.Upgrade.Top.Toast.title", std::to_string(shown)));
}

void TriggerUpgrade::sendStopUpdate() {
    Log::info("触发更新-弹出顶部提示-用户点了暂不提示");
    Log::info("触发更新-要发送暂不更新");
    if (sendStopAcquireUpdate) {
        VexoPb_Message message;
        message.set_seq(0);
        message.set_timestamp(0);
        message.mutable_simple_action()->set_action(vexo_pb::SimpleAction::ACTION_TYPE_STOP_ACQUIRE_UPDATE);
        sendStopAcquireUpdate(message);
    }
    cancelTopToastTimer();
}

void TriggerUpgrade::cancelTopToastTimer() {
    Log::info("触发更新-弹出顶部提示-取消倒计时");
    if (topToastTimer_) {
        topToastTimer_->invalidate();
        topToastTimer_.reset();
    }
}
