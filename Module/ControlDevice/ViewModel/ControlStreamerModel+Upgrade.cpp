/*
 * Connects the model to the two upgrade helpers for the remote side and passes their progress on
 * to the control page. silentUpgrade and triggerUpgrade create their helper on first use and wire
 * its callbacks with weak references to the model. When a silent upgrade ends, its result goes to
 * the page, the model's reconnect state is advanced and the manager is told to reconnect. The
 * forwarding methods look the page up on every call, so without a control page they only log.
 */
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Log/Log.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/ControlEventManaging.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Proto/VexoPb.h"
#include "Resources/LocalizedTable.h"

namespace {

// Null when the manager or its window is gone or the window shows other content; callers then skip
// the page update.
std::shared_ptr<ControlDeviceWindowing> controlPageOf(const std::weak_ptr<ConnectManager>& manager) {
    auto owner = manager.lock();
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (!window || window->contentPage() != ControlDeviceWindowing::ContentPage::controlPage)
        return nullptr;
    return window;
}

std::string withPage(bool hasPage, const std::string& prefix, const std::string& rest = {}) {
    return prefix + (hasPage ? "有的vc" : "没有vc") + rest;
}

} // namespace

// The helper is owned by the model and its callbacks hold the model weakly; a strong reference
// there would form a cycle and neither would be freed. weak_from_this needs the model to be owned
// by a shared_ptr already, which make() sees to.
SilentUpgrade& ControlStreamerModel::silentUpgrade() {
    if (silentUpgrade_)
        return *silentUpgrade_;
    silentUpgrade_ = SilentUpgrade::make([](std::string_view eventId, const std::vector<StatisticsParam>& params) {
        ControlSessionAnalytics::dataEvent(eventId, params);
    });
    std::weak_ptr<ControlStreamerModel> weak = weak_from_this();
    silentUpgrade_->isInProcess = [weak](bool inProcess, std::optional<SilentUpgradeFinishResult> result) {
        auto self = weak.lock();
        if (!self)
            return;
        auto owner = self->manager.lock();
        if (inProcess) {
            Log::info("控制页-静默更新-模型收到回调-开始流程");
            // From here on updateLoadingView takes its reconnect text from
            // getSilentUpgradeLoadingResultText instead of the ordinary reconnecting text.
            self->isUseSilentUpgradeLoading = true;
            self->silentUpgradeHandle = owner ? owner->connectionHandle() : 0;
            self->showSilentUpgradeLoading(true);
            return;
        }
        Log::info("控制页-静默更新-模型收到回调-结束流程");
        // The window is closing: its session is not brought back.
        if (owner && owner->isEnding())
            return;
        self->updateSilentUpgradeLoadingCountDownText(std::nullopt);
        // The page receives the result before the reconnect starts, since the loading text shown
        // while reconnecting is fetched back from the page. A missing result is passed as unknown.
        self->updateSilentUpgradeLoadingResult(result.value_or(SilentUpgradeFinishResult::unknown));
        // This only counts the attempt and resets the per-connection flags; the connection itself
        // is started by the manager's reconnection() below, so both calls are needed.
        self->startReconnect();
        if (owner)
            owner->reconnection();
    };
    silentUpgrade_->inCountDown = [weak](int secondsLeft) {
        auto self = weak.lock();
        if (!self)
            return;
        Log::info("控制页-静默更新-模型收到回调-倒计时-" + std::to_string(secondsLeft));
        // The overlay never shows less than one second.
        self->updateSilentUpgradeLoadingCountDownText(secondsLeft < 2 ? 1 : secondsLeft);
    };
    return *silentUpgrade_;
}

TriggerUpgrade& ControlStreamerModel::triggerUpgrade() {
    if (triggerUpgrade_)
        return *triggerUpgrade_;
    triggerUpgrade_ = TriggerUpgrade::make();
    std::weak_ptr<ControlStreamerModel> weak = weak_from_this();
    // Goes out as control data, unlike sendTextMessage, which uses the text channel. The message
    // is dropped if the model, its manager or the event manager is gone, or if serializing fails.
    triggerUpgrade_->sendStopAcquireUpdate = [weak](const VexoPb_Message& which) {
        auto self = weak.lock();
        auto owner = self ? self->manager.lock() : nullptr;
        auto events = owner ? owner->controlEventManager() : nullptr;
        if (!events)
            return;
        std::string bytes;
        if (!events->makeMessage(which).SerializeToString(&bytes))
            return;
        (void)events->sendPbControlData(bytes);
    };
    return *triggerUpgrade_;
}

void ControlStreamerModel::showSilentUpgradeLoading(bool show) {
    auto page = controlPageOf(manager);
    Log::info(withPage(page != nullptr, "静默更新-在vc上-显示/隐藏-loading-"));
    if (page)
        page->showSilentUpgradeLoading(show);
}

void ControlStreamerModel::updateSilentUpgradeLoadingText(const std::string& text) {
    auto page = controlPageOf(manager);
    Log::info(withPage(page != nullptr, "静默更新-在vc上-更新loading的text-", "-" + text));
    if (page)
        page->updateSilentUpgradeLoadingText(text);
}

void ControlStreamerModel::updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) {
    auto page = controlPageOf(manager);
    // The -99 stands for "no seconds" in the log only; the page receives the empty optional
    // itself.
    Log::info(
        withPage(page != nullptr, "静默更新-在vc上-更新loading的倒计时-", "-" + std::to_string(seconds.value_or(-99))));
    if (page)
        page->updateSilentUpgradeLoadingCountDownText(seconds);
}

void ControlStreamerModel::updateSilentUpgradeLoadingResult(SilentUpgradeFinishResult result) {
    auto page = controlPageOf(manager);
    Log::info(withPage(page != nullptr, "静默更新-在vc上-更新loading的结果-", "-" + std::string(describe(result))));
    if (page)
        page->updateSilentUpgradeLoadingResult(result);
}

// Gives a usable text in every case: without a control page, or when the page has no result text,
// the universal one is returned.
std::string ControlStreamerModel::getSilentUpgradeLoadingResultText() {
    auto page = controlPageOf(manager);
    Log::info(withPage(page != nullptr, "静默更新-在vc上-获取结果文案-"));
    const auto text = page ? page->getSilentUpgradeLoadingResultText() : std::nullopt;
    return text ? *text : LocalizedTable::text("SilentUpgrade.universal");
}

void ControlStreamerModel::showPopUpWhenControlledVersionIsLow(int source) {
    auto owner = manager.lock();
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (!window || !deviceId)
        return;
    auto room = owner->roomManager();
    // In an assist room no upgrade is offered: the user sees at most a toast, and no request is
    // sent.
    if (room && room->connectType() == ControllerConnectRoomType::assist) {
        if (window->contentPage() != ControlDeviceWindowing::ContentPage::none)
            window->showToast(LocalizedTable::text("Assistance.noSupport"), ControlDeviceWindowing::ToastLevel::noIcon,
                              kToastDuration, kToastOffset);
        return;
    }
    std::weak_ptr<ControlStreamerModel> weak = weak_from_this();
    // The device id is copied into the callback, so the request names the device the question was
    // asked for even if deviceId changes before the user answers. Once the model is gone the
    // answer is discarded.
    TriggerUpgrade::showPopUpWhenControlledVersionIsLow(source, *window, [weak, device = *deviceId](bool now) {
        if (!weak.lock())
            return;
        TriggerUpgradeRequestInput input;
        input.deviceID = device;
        input.type = 1;
        input.extra = TriggerUpgradeRequestInput::extraFor(now ? TriggerUpgradeChooseOptions::now
                                                               : TriggerUpgradeChooseOptions::later);
        TriggerUpgrade::sendRequestWhenChooseOption(input);
    });
}

// Tests the members directly, because silentUpgrade() and triggerUpgrade() would create a helper
// just to stop it.
void ControlStreamerModel::stopUpgradeCountDowns() {
    if (silentUpgrade_)
        silentUpgrade_->stopCountDown();
    if (triggerUpgrade_)
        triggerUpgrade_->cancelTopToastTimer();
}
