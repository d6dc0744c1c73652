#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"

#include "Common/Common/AppInfo.h"
#include "Common/Log/Log.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/AES.h"
#include "Common/Tools/JsonWriter.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/ControlEventManaging.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Keychain.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "Platform/Preferences.h"
#include "Proto/VexoPb.h"
#include "Resources/LocalizedTable.h"

namespace {

constexpr int kLegacyKeySize = 16;

// "unlock_<userId>_<deviceId>"; nothing while signed out.
std::optional<std::string> accountName(const std::string& deviceId) {
    const auto userId = UserManager::shared().userID.get();
    if (!userId || userId->empty())
        return std::nullopt;
    return "unlock_" + *userId + "_" + deviceId;
}

void removeLegacyEntry(const std::string& account) {
    if (auto preferences = Preferences::standard(); preferences && preferences->value(account))
        preferences->remove(account);
}

} // namespace

std::shared_ptr<QuickUnlockViewModel> QuickUnlockViewModel::make(std::weak_ptr<ControlDeviceWindowing> window) {
    std::shared_ptr<QuickUnlockViewModel> model(new QuickUnlockViewModel(std::move(window)));
    model->observe();
    return model;
}

QuickUnlockViewModel::QuickUnlockViewModel(std::weak_ptr<ControlDeviceWindowing> window) : window_(std::move(window)) {}

QuickUnlockViewModel::~QuickUnlockViewModel() = default;

void QuickUnlockViewModel::observe() {
    auto window = window_.lock();
    // Without a window there is no session whose answers could be told apart.
    if (!window)
        return;
    std::weak_ptr<QuickUnlockViewModel> weak = weak_from_this();
    auto& center = NotificationCenter::defaultCenter();
    unlocked_ = std::make_shared<NotificationToken>(center.observe(
        "didScreenUnlockNotification", window->notificationObject(), nullptr, [weak](const Notification&) {
            if (auto self = weak.lock())
                self->handleScreenUnlockNotification();
        }));
    failed_ = std::make_shared<NotificationToken>(center.observe(
        "didWinUnlockFailNotification", window->notificationObject(), nullptr, [weak](const Notification&) {
            if (auto self = weak.lock())
                self->handleUnlockFailNotification();
        }));
}

std::string QuickUnlockViewModel::unlockArguments(const std::string& passCode) {
    json::Writer writer;
    writer.startObject();
    writer.key("key");
    writer.string(passCode);
    writer.endObject();
    if (writer.failure())
        return {};
    return writer.take();
}

void QuickUnlockViewModel::sendDeviceUnlockCode(const std::string& passCode) {
    VexoPb_Message which;
    auto* action = which.mutable_simple_action();
    action->set_action(vexo_pb::SimpleAction::ACTION_TYPE_AUTO_UNLOCK_SYSTEM);
    action->set_args(unlockArguments(passCode));
    if (auto events = controlEventManager.lock(); events && !action->args().empty()) {
        std::string bytes;
        if (events->makeMessage(which).SerializeToString(&bytes)) {
            (void)events->sendPbTextData(bytes);
            Log::info("解锁需求：pb 层面真正的发送被控端密码");
        }
    }
    cancelDelayCheckAction();
}

void QuickUnlockViewModel::startDelayCheckNoReturn() {
    Log::info("解锁需求：发送密码后，开启超时检查");
    cancelDelayCheckAction();
    const uint64_t generation = timeOutGeneration_;
    std::weak_ptr<QuickUnlockViewModel> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(delay, [weak, generation] {
        auto self = weak.lock();
        if (self && self->timeOutGeneration_ == generation)
            self->timeOutAction();
    });
}

void QuickUnlockViewModel::cancelDelayCheckAction() {
    Log::info("解锁需求：取消超时的检查");
    ++timeOutGeneration_;
}

void QuickUnlockViewModel::timeOutAction() {
    Log::info("解锁需求: 20 秒没有收到被控端的恢复，执行超时逻辑");
    auto window = window_.lock();
    if (!curCodeText || !window || controlEventManager.expired())
        return;
    // A retry sends the password pending now, whatever is typed meanwhile.
    const std::string pending = *curCodeText;
    std::weak_ptr<QuickUnlockViewModel> weak = weak_from_this();
    closeAlert = window->showWarningSheet("解锁被控端超时", "被控端长时间未响应，可点击重试", "icon_alert_warning",
                                          "重试", LocalizedTable::text("Alert.no"), [weak, pending](bool retry) {
                                              auto self = weak.lock();
                                              if (!self)
                                                  return;
                                              if (retry) {
                                                  self->sendDeviceUnlockCode(pending);
                                                  self->startDelayCheckNoReturn();
                                                  Log::info("解锁需求：超时弹窗点击确认，重新发送密码");
                                              } else {
                                                  if (self->showUnlockViewBlock)
                                                      self->showUnlockViewBlock();
                                                  self->verifyUnlockCodeCallBack = nullptr;
                                                  self->curCodeText.reset();
                                                  self->isAutoUnlocking = false;
                                              }
                                              self->closeAlert = nullptr;
                                          });
}

void QuickUnlockViewModel::finish(bool success) {
    cancelDelayCheckAction();
    if (auto callBack = std::move(verifyUnlockCodeCallBack)) {
        verifyUnlockCodeCallBack = nullptr;
        callBack(success);
    }
    curCodeText.reset();
    isAutoUnlocking = false;
}

void QuickUnlockViewModel::handleScreenUnlockNotification() {
    Log::info("解锁需求：收到屏幕解锁通知");
    finish(true);
}

void QuickUnlockViewModel::handleUnlockFailNotification() {
    Log::info("解锁需求：收到屏幕解锁失败通知");
    finish(false);
}

void QuickUnlockViewModel::destroy() {
    cancelDelayCheckAction();
    unlocked_.reset();
    failed_.reset();
    curCodeText.reset();
}

void QuickUnlockViewModel::saveUnlockCode(const std::string& code, const std::string& deviceId) {
    const auto account = accountName(deviceId);
    auto keychain = Keychain::shared();
    if (!account || !keychain)
        return;
    if (!keychain->save(AppInfo::bundleIdentifier(), *account, code))
        return;
    removeLegacyEntry(*account);
}

std::optional<std::string> QuickUnlockViewModel::loadSavedUnlockCode(const std::string& deviceId) {
    const auto account = accountName(deviceId);
    auto keychain = Keychain::shared();
    if (!account || !keychain)
        return std::nullopt;
    if (auto stored = keychain->read(AppInfo::bundleIdentifier(), *account))
        return stored;
    auto preferences = Preferences::standard();
    const auto legacy = preferences ? preferences->data(*account) : std::nullopt;
    if (!legacy)
        return std::nullopt;
    const auto plain = AES::decrypt(
        *legacy, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(deviceId.data()), deviceId.size()),
        kLegacyKeySize);
    if (!plain)
        return std::nullopt;
    std::string code(plain->begin(), plain->end());
    // Moved once into the keychain; the older entry is never written again.
    if (keychain->save(AppInfo::bundleIdentifier(), *account, code))
        removeLegacyEntry(*account);
    return code;
}

void QuickUnlockViewModel::removeSavedUnlockCode(const std::string& deviceId) {
    const auto account = accountName(deviceId);
    if (!account)
        return;
    if (auto keychain = Keychain::shared())
        (void)keychain->remove(AppInfo::bundleIdentifier(), *account);
    removeLegacyEntry(*account);
}
