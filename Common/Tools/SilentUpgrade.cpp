#include "Common/Tools/SilentUpgrade.h"

#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Log/Log.h"
#include "Extension/Double+Text.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"

#include <cstdio>

std::string_view describe(SilentUpgradeStep step) {
    switch (step) {
    case SilentUpgradeStep::unknown:
        return "unknown";
    case SilentUpgradeStep::receiveNeedSilentUpgrade:
        return "receiveNeedSilentUpgrade";
    case SilentUpgradeStep::sendStartSilentUpgrade:
        return "sendStartSilentUpgrade";
    case SilentUpgradeStep::finishSilentUpgrade:
        return "finishSilentUpgrade";
    case SilentUpgradeStep::silentUpgradeTimeout:
        return "silentUpgradeTimeout";
    }
    return "unknown";
}

std::string_view describe(SilentUpgradeFinishResult result) {
    switch (result) {
    case SilentUpgradeFinishResult::unknown:
        return "unknown";
    case SilentUpgradeFinishResult::finishSilentUpgradeSuccess:
        return "finishSilentUpgradeSuccess";
    case SilentUpgradeFinishResult::finishSilentUpgradeFailed:
        return "finishSilentUpgradeFailed";
    case SilentUpgradeFinishResult::finishSilentUpgradeTimeout:
        return "finishSilentUpgradeTimeout";
    }
    return "unknown";
}

std::shared_ptr<SilentUpgrade> SilentUpgrade::make(Analytics analytics) {
    return std::shared_ptr<SilentUpgrade>(new SilentUpgrade(std::move(analytics)));
}

SilentUpgrade::SilentUpgrade(Analytics analytics) : analytics_(std::move(analytics)) {}

std::string_view SilentUpgrade::resultTextKey(SilentUpgradeFinishResult result) {
    switch (result) {
    case SilentUpgradeFinishResult::finishSilentUpgradeFailed:
        return "SilentUpgrade.defeated";
    case SilentUpgradeFinishResult::finishSilentUpgradeSuccess:
        return "SilentUpgrade.success";
    default:
        return "SilentUpgrade.universal";
    }
}

void SilentUpgrade::setStep(SilentUpgradeStep step) {
    step_ = step;
    switch (step) {
    case SilentUpgradeStep::sendStartSilentUpgrade:
        Log::info("静默更新-回调启动流程-" + std::string(describe(step)));
        if (isInProcess)
            isInProcess(true, std::nullopt);
        currentCountDown = 0;
        ++tickGeneration_;
        scheduleTick();
        finishResult = SilentUpgradeFinishResult::unknown;
        return;
    case SilentUpgradeStep::finishSilentUpgrade:
    case SilentUpgradeStep::silentUpgradeTimeout:
        Log::info("静默更新-回调结束流程-" + std::string(describe(step)) + "-" + std::string(describe(finishResult)));
        if (isInProcess)
            isInProcess(false, finishResult);
        return;
    case SilentUpgradeStep::unknown:
        Log::debug("静默更新-重新设置为未知-" + std::string(describe(step)));
        return;
    case SilentUpgradeStep::receiveNeedSilentUpgrade:
        return;
    }
}

bool SilentUpgrade::isReceiveNeedSilentUpgrade(int32_t code) {
    if (code != kNeedSilentUpgradeCode)
        return false;
    if (step_ == SilentUpgradeStep::receiveNeedSilentUpgrade || step_ == SilentUpgradeStep::sendStartSilentUpgrade) {
        Log::info("静默更新-状态-已经在更新流程-" + std::string(describe(step_)));
        return false;
    }
    setStep(SilentUpgradeStep::receiveNeedSilentUpgrade);
    receiveNeedSilentUpgradeTime = Clock::current().wallTime();
    report("new_upgrade_control_receive_update_start", receiveNeedSilentUpgradeTime);
    Log::info("静默更新-状态-收到静默更新消息-" + std::string(describe(step_)));
    return true;
}

void SilentUpgrade::haveSendStartSilentUpgrade() {
    if (step_ != SilentUpgradeStep::receiveNeedSilentUpgrade)
        return;
    Log::info("静默更新-已经发送启动静态更新");
    setStep(SilentUpgradeStep::sendStartSilentUpgrade);
}

bool SilentUpgrade::checkIsNeedIgnoreConnectAction() const {
    return step_ == SilentUpgradeStep::sendStartSilentUpgrade;
}

void SilentUpgrade::haveFinishSilentUpgrade(std::optional<int64_t> result) {
    if (step_ != SilentUpgradeStep::sendStartSilentUpgrade)
        return;
    Log::info("静默更新-已经完成静态更新");
    if (!result) {
        Log::info("静默更新-已经完成静态更新-没有result");
        finishResult = SilentUpgradeFinishResult::unknown;
    } else if (*result == 1) {
        Log::info("静默更新-已经完成静态更新-被控更新失败");
        finishResult = SilentUpgradeFinishResult::finishSilentUpgradeFailed;
    } else if (*result == 2) {
        Log::info("静默更新-已经完成静态更新-被控更新结束");
        finishResult = SilentUpgradeFinishResult::finishSilentUpgradeSuccess;
    } else {
        Log::info("静默更新-已经完成静态更新-旧版被控");
        finishResult = SilentUpgradeFinishResult::unknown;
    }
    setStep(SilentUpgradeStep::finishSilentUpgrade);
    report("new_upgrade_control_receive_update_finish", Clock::current().wallTime() - receiveNeedSilentUpgradeTime);
    receiveNeedSilentUpgradeTime = 0;
}

void SilentUpgrade::checkTimeout() {
    if (step_ == SilentUpgradeStep::finishSilentUpgrade) {
        Log::info("静默更新-定时器-超时结束时，更新快过超时，不需要处理任何事情");
        return;
    }
    const int total = static_cast<int>(timeout());
    currentCountDown += 1;
    if (inCountDown)
        inCountDown(total - currentCountDown);
    Log::info("静默更新-定时器-倒计时显示-显示内容-" + std::to_string(total - currentCountDown));
    if (currentCountDown != total) {
        scheduleTick();
        Log::info("静默更新-定时器-倒计时显示-不满足-继续倒计时-" + std::to_string(currentCountDown));
        return;
    }
    Log::info("静默更新-定时器-倒计时显示-停止了");
    if (step_ == SilentUpgradeStep::sendStartSilentUpgrade) {
        Log::info("静默更新-定时器-流程最后结果不是完成更新，发生超时");
        finishResult = SilentUpgradeFinishResult::finishSilentUpgradeTimeout;
        setStep(SilentUpgradeStep::silentUpgradeTimeout);
    }
}

void SilentUpgrade::stopCountDown() {
    ++tickGeneration_;
}

void SilentUpgrade::scheduleTick() {
    std::weak_ptr<SilentUpgrade> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(1, [weak, generation = tickGeneration_] {
        auto self = weak.lock();
        if (self && self->tickGeneration_ == generation)
            self->checkTimeout();
    });
}

void SilentUpgrade::report(std::string_view eventId, double seconds) {
    const std::vector<StatisticsParam> params{{StatisticParamKey("duration"), fixedText(seconds, 2)}};
    if (analytics_)
        analytics_(eventId, params);
    else
        DataEvent(eventId, params);
}
