/*
 * Builds the one shared set of stored settings, tying each field to its key, its storage level and
 * a third, initial argument. Callers reach the fields through the shared instance, which is
 * created on first use. All fields can be told together to drop their per-user cache. The instance
 * sits behind a pointer so that tests can replace it.
 */
#include "Common/Storage/KeyValueStorageManager.h"

#include "Common/Storage/UserDefaultKey.h"

#include <memory>
#include <mutex>

namespace {

// The holder is allocated once and never freed, so no static destructor takes the settings away
// from code that still runs during exit.
std::unique_ptr<KeyValueStorageManager>& instance() {
    static auto* shared = new std::unique_ptr<KeyValueStorageManager>();
    return *shared;
}

// Left allocated for the same reason as the holder. The flag is separate from the pointer, so
// replacing the instance does not make the creation run again.
std::once_flag& created() {
    static auto* flag = new std::once_flag();
    return *flag;
}

constexpr StorageLevel global = StorageLevel::global;
constexpr StorageLevel user = StorageLevel::user;

std::string key(UserDefaultKey name) {
    return storageKey(name);
}

} // namespace

// Key and level together decide where a field's value lives, so changing either points the field
// away from what is already saved. Some keys differ from their field's name, for example
// sendShortcut for triggerLocalShortcut and showDeviceGuideView for haveShowDeviceGuideView, so
// look up a stored value by its key. Members are built in the order the class declares them,
// whatever the order written here.
KeyValueStorageManager::KeyValueStorageManager()
    : virtualDisplay(key(UserDefaultKey::virtualDisplay), global, false),
      closeImmediately(key(UserDefaultKey::closeImmediately), global, false),
      remoteVoiceIsEnable(key(UserDefaultKey::remoteVoiceEnable), global, {}),
      triggerLocalShortcut(key(UserDefaultKey::sendShortcut), global, {}),
      useMacShortcut(key(UserDefaultKey::useMacShortcut), global, {}),
      customVideoConfig(key(UserDefaultKey::customVideoConfig), user, {}),
      gameModeMouseSpeed(key(UserDefaultKey::gameModeMouseSpeed), user, {}),
      useNetInfo(key(UserDefaultKey::useNetInfo), global, {}),
      hiddenFloatingBall(key(UserDefaultKey::hiddenFloatingBall), global, {}),
      muteController(key(UserDefaultKey::muteController), global, {}),
      autoLock(key(UserDefaultKey::autoLock), global, {}),
      privateScreen(key(UserDefaultKey::privateScreen), global, {}),
      restoreVoiceController(key(UserDefaultKey::restoreVoiceController), global, {}),
      quickUnlockGuide(key(UserDefaultKey::quickUnlockGuide), global, false),
      hasShowQuickUnlockGuide(key(UserDefaultKey::hasShowQuickUnlockGuide), global, false),
      quickUnlockSwitch(key(UserDefaultKey::quickUnlockSwitch), user, false),
      quickUnlockWithTouchID(key(UserDefaultKey::quickUnlockWithTouchID), user, false),
      strongVirtualDisplaySuccess(key(UserDefaultKey::strongVirtualDisplaySuccess), global, {}),
      fileTransLocalPath(key(UserDefaultKey::fileTransLocalPath), global, {}),
      fileTransRemotePath(key(UserDefaultKey::fileTransRemotePath), global, {}),
      strongQuitControlToast(key(UserDefaultKey::strongQuitControlToast), global, {}),
      fileTransHeightRatio(key(UserDefaultKey::fileTransHeightRatio), global, {}),
      fileTransGuideHadShow(key(UserDefaultKey::fileTransGuideHadShow), global, false),
      lastVersionAlertVersion(key(UserDefaultKey::lastVersionAlertVersion), global, std::nullopt),
      fileTransResumeUpdate(key(UserDefaultKey::fileTransResumeUpdate), global, {}),
      startCustomBitrate(key(UserDefaultKey::startCustomBitrate), global, {}),
      currentCustomBitrate(key(UserDefaultKey::currentCustomBitrate), global, {}),
      lastTwoControlled(key(UserDefaultKey::lastTwoControlled), global, {}),
      fileTransferSortTag(key(UserDefaultKey::fileTransferSortTag), global, {}),
      assistanceCodeList(key(UserDefaultKey::assistanceCodeList), global, {}),
      showGuideForFirstPinApp(key(UserDefaultKey::showGuideForFirstPinApp), user, false),
      haveShowDeviceGuideView(key(UserDefaultKey::showDeviceGuideView), user, false),
      showAssistanceGuide(key(UserDefaultKey::showAssistanceGuide), global, false),
      updateMessageVerson(key(UserDefaultKey::updateMessageLastVerson), global, std::nullopt),
      updateMessageStart(key(UserDefaultKey::updateMessageStart), global, false) {}

KeyValueStorageManager& KeyValueStorageManager::shared() {
    // Threads that arrive together on first use wait for a single construction. If the constructor
    // throws, the flag stays unset and the next call tries again.
    std::call_once(created(), [] { instance() = std::make_unique<KeyValueStorageManager>(); });
    return *instance();
}

// The first call uses up the once flag. Without it, a later shared() would still run the creation
// and replace the instance made here.
void KeyValueStorageManager::resetSharedForTesting() {
    (void)shared();
    // The old instance is destroyed by this assignment, so references and field pointers taken
    // from it no longer hold; call shared() again afterwards. There is no lock here, so no other
    // thread may be using the settings meanwhile.
    instance() = std::make_unique<KeyValueStorageManager>();
}

// The list is kept by hand, so a new field must be added here as well as in the constructor, or it
// misses the reset. Global fields are listed beside the user ones and get the same call; what it
// means for its level is left to the field.
void KeyValueStorageManager::resetUserCaches() {
    UserDefaultProtocol* fields[] = {
        &virtualDisplay,
        &closeImmediately,
        &remoteVoiceIsEnable,
        &triggerLocalShortcut,
        &useMacShortcut,
        &customVideoConfig,
        &gameModeMouseSpeed,
        &useNetInfo,
        &hiddenFloatingBall,
        &muteController,
        &autoLock,
        &privateScreen,
        &restoreVoiceController,
        &quickUnlockGuide,
        &hasShowQuickUnlockGuide,
        &quickUnlockSwitch,
        &quickUnlockWithTouchID,
        &strongVirtualDisplaySuccess,
        &fileTransLocalPath,
        &fileTransRemotePath,
        &strongQuitControlToast,
        &fileTransHeightRatio,
        &fileTransGuideHadShow,
        &lastVersionAlertVersion,
        &fileTransResumeUpdate,
        &startCustomBitrate,
        &currentCustomBitrate,
        &lastTwoControlled,
        &fileTransferSortTag,
        &assistanceCodeList,
        &showGuideForFirstPinApp,
        &haveShowDeviceGuideView,
        &showAssistanceGuide,
        &updateMessageVerson,
        &updateMessageStart,
    };
    // The fields hold different value types, so the loop reaches them through their common base.
    for (auto* field : fields)
        field->resetUserCache();
}
