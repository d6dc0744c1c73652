#include "Module/ControlDevice/View/Unlock/RemoteUnlockFlow.h"

#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Platform/StringFalsePositives.h"
#include "Resources/LocalizedTable.h"

namespace {

using BioError = UnlockBiometrics::Error;

KeyValueStorageManager& storage() {
    return KeyValueStorageManager::shared();
}

bool guideDealtWith() {
    return storage().quickUnlockGuide.get() || storage().hasShowQuickUnlockGuide.get();
}

std::string errorPrinted(std::optional<BioError> error) {
    static constexpr const char* kNames[] = {
        "authenticationFailed", "userCancel",      "systemCancel", "userFallback", "biometryNotAvailable",
        "biometryNotEnrolled",  "biometryLockout", "noset",        "unknown"};
    return error ? kNames[static_cast<int>(*error)] : "";
}

} // namespace

RemoteUnlockFlow::RemoteUnlockFlow(Host& host, std::shared_ptr<QuickUnlockViewModel> quickUnlockModel,
                                   std::shared_ptr<UnlockBiometrics> biometrics)
    : host_(host), quickUnlockModel_(std::move(quickUnlockModel)), biometrics_(std::move(biometrics)) {}

bool RemoteUnlockFlow::remoteKnownLocked() const {
    const auto locked = host_.remoteLocked();
    return locked && *locked;
}

// ---- Lock reports and attempts ----------------------------------------------------------------------------------

void RemoteUnlockFlow::showUnlockGuideOrBar() {
    const auto device = host_.deviceId();
    if (!device)
        return;
    if (!guideDealtWith()) {
        host_.showGuide(!quickUnlockModel_->isAutoUnlocking);
        return;
    }
    if (!storage().autoUnlockSwitch(*device))
        return;
    host_.addBarIfNeeded();
    refreshUnlockBarMode();
    host_.showBar(!quickUnlockModel_->isAutoUnlocking);
}

void RemoteUnlockFlow::showUnlockBarIfLocked() {
    if (remoteKnownLocked())
        host_.setBarHidden(false);
}

void RemoteUnlockFlow::refreshUnlockBarMode() {
    const auto device = host_.deviceId();
    if (!device)
        return;
    host_.setBarMode(storage().autoUnlockTouch(*device) ? BarMode::touchID : BarMode::password);
}

VELKOR_STRING_FALSE_POSITIVES_BEGIN
void RemoteUnlockFlow::autoUnlockDevice() {
    const auto ready = host_.probeReady();
    if (!host_.deviceId() || !ready)
        return;
    Log::info(std::string("解锁需求：连接是否成功 ") + (*ready ? "成功" : "失败"));
    if (!*ready || !storage().quickUnlockGuide.get())
        return;
    quickUnlockModel_->isAutoUnlocking = true;
    unlockDevice();
    host_.setFirstAutoLock(false);
}
VELKOR_STRING_FALSE_POSITIVES_END

void RemoteUnlockFlow::unlockDevice() {
    const auto device = host_.deviceId();
    if (!device)
        return;
    const auto saved = QuickUnlockViewModel::loadSavedUnlockCode(*device);
    if (!saved || !storage().autoUnlockSwitch(*device))
        return;
    host_.setBarHidden(true);
    if (!storage().autoUnlockTouch(*device)) {
        Log::info("解锁需求：生物验证是关闭的，直接发送密码");
        verifyUnlockCode(*saved, [weak = weak()](bool) {
            if (auto self = weak.lock())
                self->finish();
        });
        return;
    }
    Log::info("解锁需求：生物验证是打开的，下一步验证生物弹窗");
    host_.setBarMode(BarMode::touchID);
    if (!host_.isKeyWindow()) {
        host_.addBarIfNeeded();
        showUnlockBarIfLocked();
        finish();
        return;
    }
    requestTouchAuthFunc(*device, UnlockBiometrics::Scene::unlockControlled,
                         [weak = weak(), code = *saved](bool success, std::optional<BioError> error) {
                             if (auto self = weak.lock())
                                 self->touchResultDuringUnlock(success, error, code);
                         });
}

void RemoteUnlockFlow::touchResultDuringUnlock(bool success, std::optional<BioError> error,
                                               const std::string& savedCode) {
    if (success) {
        Log::info("解锁需求：生物验证通过");
        verifyUnlockCode(savedCode, nullptr);
        finish();
        return;
    }
    if (error == BioError::authenticationFailed || error == BioError::biometryLockout)
        host_.toast(LocalizedTable::text("Unlock.TouchID.fail"));
    if (error == BioError::systemCancel) {
        auto weak = this->weak();
        showPasswordInputAlert(
            "Unlock.touch6", "Unlock.enterpassword",
            [weak](const std::string& typed) {
                auto self = weak.lock();
                const auto device = self ? self->host_.deviceId() : std::nullopt;
                if (!device)
                    return;
                QuickUnlockViewModel::saveUnlockCode(typed, *device);
                if (self->remoteKnownLocked())
                    self->verifyUnlockCode(typed, [weak](bool) {
                        if (auto flow = weak.lock())
                            flow->finish();
                    });
            },
            [weak] {
                if (auto self = weak.lock())
                    self->showBarAgain();
            });
        return;
    }
    showBarAgain();
    Log::info("解锁需求：生物验证失败，重新展示解锁的 button，错误为 " + errorPrinted(error));
    finish();
}

void RemoteUnlockFlow::verifyUnlockCode(const std::string& codeText, Answer unlockCallBack) {
    Log::info("解锁需求：发起自动解锁屏幕，准备发送密码");
    quickUnlockModel_->verifyUnlockCodeCallBack = [weak = weak(), unlockCallBack](bool success) {
        if (auto self = weak.lock())
            self->answer(success, unlockCallBack);
    };
    quickUnlockModel_->sendDeviceUnlockCode(codeText);
    quickUnlockModel_->curCodeText = codeText;
    quickUnlockModel_->startDelayCheckNoReturn();
}

void RemoteUnlockFlow::answer(bool success, const Answer& unlockCallBack) {
    if (success) {
        if (unlockCallBack)
            unlockCallBack(true);
        Log::info("解锁需求：自动解锁屏幕成功");
        return;
    }
    Log::info("解锁需求：自动解锁屏幕失败 弹出重输密码");
    auto weak = this->weak();
    showPasswordInputAlert(
        "Unlock.Alert.message4", "Unlock.Alert.informative4",
        [weak, unlockCallBack](const std::string& typed) {
            auto self = weak.lock();
            const auto device = self ? self->host_.deviceId() : std::nullopt;
            if (!device)
                return;
            Log::info("解锁需求：密码验证失败后的弹窗，输入了开机密码，保存并且发送密码，再走一次解锁流程");
            QuickUnlockViewModel::saveUnlockCode(typed, *device);
            self->verifyUnlockCode(typed, unlockCallBack);
        },
        [weak] {
            Log::info("解锁需求：密码验证失败后的弹窗，点击了取消");
            if (auto self = weak.lock())
                self->showBarAgain();
        });
}

void RemoteUnlockFlow::showPasswordInputAlert(const std::string& title, const std::string& message,
                                              std::function<void(const std::string&)> confirm,
                                              std::function<void()> cancel) {
    auto weak = this->weak();
    auto closer = host_.showPasswordSheet(
        LocalizedTable::text(title), LocalizedTable::text(message),
        [weak, confirm = std::move(confirm), cancel = std::move(cancel)](SheetEnd end, const std::string& typed) {
            if (auto self = weak.lock())
                self->closeUnlockPasswordDialog = nullptr;
            if (end == SheetEnd::firstButton && confirm)
                confirm(typed);
            else if (end == SheetEnd::secondButton && cancel)
                cancel();
        });
    if (closer)
        closeUnlockPasswordDialog = std::move(closer);
}

void RemoteUnlockFlow::closeUnlockViews() {
    host_.hideGuide();
    host_.setBarHidden(true);
    if (auto close = std::move(closeUnlockPasswordDialog)) {
        closeUnlockPasswordDialog = nullptr;
        close();
    }
    if (auto close = quickUnlockModel_->closeAlert)
        close();
    if (const auto device = host_.deviceId(); device && biometrics_)
        biometrics_->cancel(*device);
}

void RemoteUnlockFlow::finish() {
    quickUnlockModel_->isAutoUnlocking = false;
    Log::info("解锁需求：结束解锁");
}

void RemoteUnlockFlow::requestTouchAuthFunc(const std::string& clientID, UnlockBiometrics::Scene type,
                                            UnlockBiometrics::Completion callBack) {
    using Support = UnlockBiometrics::Support;
    const Support support = biometrics_ ? biometrics_->canUseBiometricAuthentication() : Support::unsupported;
    switch (support) {
    case Support::notSet:
        Log::info("解锁需求 notSet");
        if (const auto device = host_.deviceId())
            storage().setAutoUnlockTouch(false, *device);
        callBack(false, BioError::noset);
        return;
    case Support::denied:
        Log::info("解锁需求 denied");
        // Answered, so that the bar comes back and the attempt ends.
        callBack(false, BioError::biometryNotAvailable);
        return;
    case Support::cooldown:
        Log::info("解锁需求 cooldown");
        biometrics_->requestDeviceOwnerAuthentication(
            clientID, LocalizedTable::text("Unlock.touch5"),
            [weak = weak(), clientID, type, callBack](bool success, std::optional<BioError> error) {
                auto self = weak.lock();
                if (!self)
                    return;
                if (success)
                    self->requestTouchAuthFunc(clientID, type, callBack);
                else
                    callBack(false, error);
            });
        return;
    case Support::available:
        Log::info("解锁需求 available");
        biometrics_->requestAuthenticateWithBiometrics(clientID, type, std::move(callBack));
        return;
    case Support::systemCancel:
        Log::info("解锁需求 systemCancel");
        callBack(false, BioError::systemCancel);
        return;
    case Support::unsupported:
        Log::info("解锁需求 unsupported");
        callBack(false, std::nullopt);
        return;
    }
}

void RemoteUnlockFlow::barClicked() {
    Log::info("解锁需求：点击解锁按钮");
    unlockDevice();
}

void RemoteUnlockFlow::guideClosed() {
    storage().quickUnlockGuide.set(true);
}

void RemoteUnlockFlow::showBarAgain() {
    host_.addBarIfNeeded();
    showUnlockBarIfLocked();
}
