#pragma once

#include "Common/Storage/CustomVideoConfig.h"
#include "Common/Storage/FileTransferSortModel.h"
#include "Common/Storage/UserDefault.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Every setting that is not part of the signed-in user record. A per-device setting is one dictionary from device
// key to value: change one device by reading the dictionary, changing its entry and writing the whole back.
class KeyValueStorageManager final {
public:
    template <class T> using PerDevice = std::map<std::string, T>;

    KeyValueStorageManager();
    KeyValueStorageManager(const KeyValueStorageManager&) = delete;
    KeyValueStorageManager& operator=(const KeyValueStorageManager&) = delete;

    [[nodiscard]] static KeyValueStorageManager& shared();
    // Starts over with new settings objects whose values are all read from the store again, as after a restart.
    static void resetSharedForTesting();

    UserDefault<bool> virtualDisplay;
    // False hides the window to the menu bar on close, true quits.
    UserDefault<bool> closeImmediately;
    UserDefault<PerDevice<bool>> remoteVoiceIsEnable;
    UserDefault<PerDevice<bool>> triggerLocalShortcut;
    UserDefault<PerDevice<bool>> useMacShortcut;
    UserDefault<PerDevice<CustomVideoConfig>> customVideoConfig;
    UserDefault<PerDevice<std::int64_t>> gameModeMouseSpeed;
    UserDefault<PerDevice<bool>> useNetInfo;
    UserDefault<PerDevice<bool>> hiddenFloatingBall;
    UserDefault<PerDevice<bool>> muteController;
    UserDefault<PerDevice<bool>> autoLock;
    UserDefault<PerDevice<bool>> privateScreen;
    UserDefault<PerDevice<bool>> restoreVoiceController;
    UserDefault<bool> quickUnlockGuide;
    UserDefault<bool> hasShowQuickUnlockGuide;
    UserDefault<bool> quickUnlockSwitch;
    UserDefault<bool> quickUnlockWithTouchID;
    UserDefault<PerDevice<bool>> strongVirtualDisplaySuccess;
    UserDefault<PerDevice<std::string>> fileTransLocalPath;
    UserDefault<PerDevice<std::string>> fileTransRemotePath;
    UserDefault<PerDevice<bool>> strongQuitControlToast;
    UserDefault<std::map<std::string, double>> fileTransHeightRatio;
    UserDefault<bool> fileTransGuideHadShow;
    UserDefault<std::optional<std::string>> lastVersionAlertVersion;
    UserDefault<PerDevice<bool>> fileTransResumeUpdate;
    UserDefault<PerDevice<bool>> startCustomBitrate;
    UserDefault<PerDevice<std::int64_t>> currentCustomBitrate;
    // Ids of the last two devices a session was opened to, oldest first.
    UserDefault<std::vector<std::string>> lastTwoControlled;
    UserDefault<std::map<std::string, FileTransferSortModel>> fileTransferSortTag;
    // User id to the device ids assisted.
    UserDefault<std::map<std::string, std::vector<std::string>>> assistanceCodeList;
    UserDefault<bool> showGuideForFirstPinApp;
    UserDefault<bool> haveShowDeviceGuideView;
    UserDefault<bool> showAssistanceGuide;
    // The what's-new show record: one single-entry map of version to "pages were shown" per recorded version.
    UserDefault<std::optional<std::vector<std::map<std::string, bool>>>> updateMessageVerson;
    UserDefault<bool> updateMessageStart;

    // Per-device remote unlock, kept in the signed-in user's dictionary as plain Booleans under
    // "auto_unlock_switch_" / "auto_unlock_touch_" + device id. Switching one off also clears the quick-unlock
    // setting that goes with it.
    void setAutoUnlockSwitch(bool on, const std::string& deviceId);
    void setAutoUnlockTouch(bool on, const std::string& deviceId);
    [[nodiscard]] bool autoUnlockSwitch(const std::string& deviceId);
    // False without reading the store while biometric authentication cannot be used at all.
    [[nodiscard]] bool autoUnlockTouch(const std::string& deviceId);

    // Answers true when the biometric check gives its "cannot be used" state; the program installs the real check.
    // Until then biometrics count as unusable.
    void setBiometricsUnusableCheck(std::function<bool()> check);

    // Forgets the per-user values held in memory (customVideoConfig, gameModeMouseSpeed, quickUnlockSwitch,
    // quickUnlockWithTouchID, showGuideForFirstPinApp, haveShowDeviceGuideView).
    void resetUserCaches();

private:
    std::function<bool()> biometricsUnusable_;
};
