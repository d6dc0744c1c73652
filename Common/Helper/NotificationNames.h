/*
 * Defines the shared names under which notifications are posted and observed, as compile-time
 * strings whose text repeats the identifier.
 */
#pragma once

// The program's notification names; each is its own text.
namespace NotificationName {

// inline gives the whole program one object per name, even though many source files may include
// this header. The names are character arrays, so == between two of them compares addresses;
// compare the text instead, for example through std::string_view.
inline constexpr const char needUpdateTitleBarConstraints[] = "needUpdateTitleBarConstraints";
inline constexpr const char didClickConnectStateView[] = "didClickConnectStateView";
inline constexpr const char hideAllControlSecondaryMenu[] = "hideAllControlSecondaryMenu";
inline constexpr const char remoteFrameSizeDidChange[] = "remoteFrameSizeDidChange";
inline constexpr const char receiveStreamerPush[] = "receiveStreamerPush";
inline constexpr const char didLogOutNotification[] = "didLogOutNotification";
inline constexpr const char showConnectStateView[] = "showConnectStateView";
inline constexpr const char hideConnectStateView[] = "hideConnectStateView";
inline constexpr const char cleanControlMouse[] = "cleanControlMouse";
inline constexpr const char refreshHomeData[] = "refreshHomeData";
// Some names end in "Notification" and others do not. The suffix is part of the text, so a name
// typed out by hand has to include it exactly.
inline constexpr const char didScreenUnlockNotification[] = "didScreenUnlockNotification";
inline constexpr const char didWinUnlockFailNotification[] = "didWinUnlockFailNotification";
inline constexpr const char updateOnlineParameterSuccessNotification[] = "updateOnlineParameterSuccessNotification";
inline constexpr const char messageCenterUnreadMessageChange[] = "messageCenterUnreadMessageChange";
inline constexpr const char pasteFileProcessWindowClose[] = "pasteFileProcessWindowClose";
inline constexpr const char homeUpdateCurrentDeviceNotification[] = "homeUpdateCurrentDeviceNotification";
// The next four names form two success and failure pairs that differ only in "My", so they are
// easily mixed up.
inline constexpr const char homeDidGetDeviceListDidSuccessNotification[] = "homeDidGetDeviceListDidSuccessNotification";
inline constexpr const char homeDidGetDeviceListDidFailNotification[] = "homeDidGetDeviceListDidFailNotification";
inline constexpr const char homeDidGetMyDeviceListDidSuccessNotification[] = "homeDidGetMyDeviceListDidSuccessNotification";
inline constexpr const char homeDidGetMyDeviceListDidFailNotification[] = "homeDidGetMyDeviceListDidFailNotification";

} // namespace NotificationName
