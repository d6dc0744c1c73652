/*
 * Names the stored settings and declares how a name becomes its full key. The key ties a setting
 * to its stored value, so a changed key makes the setting read as its default.
 */
#pragma once

#include <string>
#include <string_view>

// The names of the stored settings. A setting's key is kKeyPrefix followed by its name.
enum class UserDefaultKey {
    deviceID,
    token,
    // Stored at the global level, since its value is what locates the per-user dictionaries.
    userID,
    nickName,
    phoneNumber,
    email,
    memberExpiredAt,
    languageSelected,
    // Per user, like givenName and familyName: the same key appears in each user's dictionary.
    deviceIdHistory,
    remoteVoiceEnable,
    customVideoConfig,
    historyPhoneNumber,
    historyEmail,
    autoStart,
    virtualDisplay,
    sendShortcut,
    closeImmediately,
    useMacShortcut,
    gameModeMouseSpeed,
    isFirstLaunchApp,
    useNetInfo,
    hiddenFloatingBall,
    muteController,
    restoreVoiceController,
    autoLock,
    privateScreen,
    quickUnlockGuide,
    hasShowQuickUnlockGuide,
    quickUnlockSwitch,
    quickUnlockWithTouchID,
    strongVirtualDisplaySuccess,
    fileTransLocalPath,
    fileTransRemotePath,
    fileTransTaskList,
    fileTransGuideHadShow,
    lastVersionAlertVersion,
    fileTransHeightRatio,
    fileTransResumeUpdate,
    startCustomBitrate,
    currentCustomBitrate,
    lastTwoControlled,
    fileTransferSortTag,
    assistanceCodeList,
    strongQuitControlToast,
    havePopInstructionAddApp,
    showGuideForFirstPinApp,
    showDeviceGuideView,
    showAssistanceGuide,
    updateMessageStart,
    updateMessageLastVerson,
    givenName,
    familyName,
};

// Also part of the token's keychain account name, so changing it would hide a stored token.
inline constexpr std::string_view kKeyPrefix = "KAVO_TOLM__MAC";

// The name's own text ("languageSelected").
[[nodiscard]] std::string_view rawValue(UserDefaultKey key);
// The full key ("KAVO_TOLM__MAClanguageSelected").
[[nodiscard]] std::string storageKey(UserDefaultKey key);
