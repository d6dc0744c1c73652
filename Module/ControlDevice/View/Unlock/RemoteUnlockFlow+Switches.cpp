#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/ControlDevice/View/Unlock/RemoteUnlockFlow.h"
#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Resources/LocalizedTable.h"

namespace {

using BioError = UnlockBiometrics::Error;

KeyValueStorageManager& storage() {
    return KeyValueStorageManager::shared();
}

} // namespace

void RemoteUnlockFlow::switchAutoUnlockFunc(Answer unlockResult) {
    const auto device = host_.deviceId();
    if (!device)
        return;
    if (!storage().quickUnlockGuide.get() && !storage().hasShowQuickUnlockGuide.get())
        storage().quickUnlockGuide.set(true);
    if (storage().autoUnlockSwitch(*device)) {
        Log::info("解锁需求：关闭了自动解锁功能");
        QuickUnlockViewModel::removeSavedUnlockCode(*device);
        storage().setAutoUnlockSwitch(false, *device);
        if (remoteKnownLocked())
            closeUnlockViews();
        return;
    }
    Log::info("解锁需求：打开了自动解锁功能");
    auto weak = this->weak();
    showPasswordInputAlert(
        "Unlock.Alert.message2", "Unlock.Alert.informative2",
        [weak, unlockResult = std::move(unlockResult)](const std::string& typed) {
            auto self = weak.lock();
            const auto device = self ? self->host_.deviceId() : std::nullopt;
            if (!device)
                return;
            Log::info("解锁需求：密码框点击确认");
            QuickUnlockViewModel::saveUnlockCode(typed, *device);
            if (self->remoteKnownLocked()) {
                self->host_.setBarMode(BarMode::password);
                self->verifyUnlockCode(typed, unlockResult);
            }
            storage().setAutoUnlockSwitch(true, *device);
        },
        [] {
            Log::info("解锁需求：密码框点击取消");
            storage().quickUnlockGuide.set(true);
        });
}

void RemoteUnlockFlow::openUnlockFromGuide() {
    const auto device = host_.deviceId();
    if (!device)
        return;
    if (storage().autoUnlockSwitch(*device)) {
        storage().setAutoUnlockSwitch(false, *device);
        QuickUnlockViewModel::removeSavedUnlockCode(*device);
    }
    switchAutoUnlockFunc([weak = weak()](bool unlocked) {
        auto self = weak.lock();
        if (!self)
            return;
        storage().quickUnlockGuide.set(true);
        if (!unlocked)
            return;
        if (self->biometrics_ &&
            self->biometrics_->canUseBiometricAuthentication() == UnlockBiometrics::Support::available)
            self->suggestTouchUnlock();
        self->host_.setFirstAutoLock(false);
    });
}

void RemoteUnlockFlow::suggestTouchUnlock() {
    auto weak = this->weak();
    (void)host_.showAlert(
        LocalizedTable::text("Unlock.Alert.message3"), LocalizedTable::text("Unlock.Alert.informative3"),
        {LocalizedTable::text("Unlock.Alert.open"), LocalizedTable::text("Unlock.Alert.close")}, [weak](int index) {
            auto self = weak.lock();
            const auto device = self ? self->host_.deviceId() : std::nullopt;
            if (!device)
                return;
            if (index != 0) {
                self->host_.toast(LocalizedTable::text("Unlock.Alert.closeHint"));
                return;
            }
            self->requestTouchAuthFunc(*device, UnlockBiometrics::Scene::openUnlock,
                                       [weak, device](bool success, std::optional<BioError>) {
                                           auto flow = weak.lock();
                                           if (!flow || !success)
                                               return;
                                           flow->host_.toast(LocalizedTable::text("Unlock.Alert.success"));
                                           storage().setAutoUnlockTouch(true, *device);
                                       });
        });
}

void RemoteUnlockFlow::switchTouchUnlock(bool open, UnlockBiometrics::Completion callBack) {
    const auto device = host_.deviceId();
    if (!device)
        return;
    requestTouchAuthFunc(*device, open ? UnlockBiometrics::Scene::openUnlock : UnlockBiometrics::Scene::closeUnlock,
                         [weak = weak(), open, callBack, device](bool success, std::optional<BioError> error) {
                             auto self = weak.lock();
                             if (!self)
                                 return;
                             if (success) {
                                 callBack(true, error);
                                 const auto saved = QuickUnlockViewModel::loadSavedUnlockCode(*device);
                                 if (self->remoteKnownLocked() && storage().autoUnlockTouch(*device) && saved)
                                     self->verifyUnlockCode(*saved, nullptr);
                                 return;
                             }
                             if (error == BioError::authenticationFailed) {
                                 self->host_.toast(LocalizedTable::text("Unlock.TouchID.fail"));
                             } else if (error == BioError::userFallback || error == BioError::biometryLockout) {
                                 self->switchTouchUnlock(open, callBack);
                             } else if (error == BioError::noset) {
                                 (void)self->host_.showAlert(LocalizedTable::text("Unlock.Alert.message3"),
                                                             LocalizedTable::text("Unlock.touch4"),
                                                             {LocalizedTable::text("Unlock.Alert.open"),
                                                              LocalizedTable::text("Unlock.Alert.close")},
                                                             [weak](int index) {
                                                                 if (auto flow = weak.lock(); flow && index == 0)
                                                                     flow->host_.openBiometricSettings();
                                                             });
                                 self->host_.setBarMode(BarMode::password);
                             } else {
                                 callBack(false, error);
                             }
                         });
}
