#pragma once

// Service error codes DevService answers with.
namespace DevServiceCode {
inline constexpr int paraError = 1001;
inline constexpr int objectNotExit = 1002;
inline constexpr int incorrectVerificationCode = 1110;
inline constexpr int tokenWrongOrExpired = 1120;
inline constexpr int deviceCannotConnectSelf = 1130;
inline constexpr int passCodeError = 1131;
inline constexpr int appAreLatestVersion = 1151;
inline constexpr int deviceNotExist = 2001;
inline constexpr int deviceInControl = 2002;
inline constexpr int deviceOffline = 2003;
inline constexpr int wakeOnLanNoDevice = 2121;

// The message that goes with deviceNotExist.
inline constexpr const char* noDeviceMessage = "The device does not exist";
} // namespace DevServiceCode
