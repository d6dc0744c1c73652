#pragma once

#include "Platform/GameControllers.h"

// Game controllers through SDL2 live in a module of their own: SDL brings its audio, video and window-system
// libraries, which a start would otherwise load for nothing.
namespace GameControllersModule {

inline constexpr int kInterfaceVersion = 1;
inline constexpr const char* kEntryName = "velkorMakeGameControllers";
inline constexpr const char* kFileName = "libvelkor_gamepad.so";

// Controllers that read and deliver their events only when pumped, on the caller's thread.
class PolledGameControllers : public GameControllers {
public:
    virtual void pump() = 0;
};

// Nothing when SDL cannot start.
using Entry = PolledGameControllers* (*)(int interfaceVersion);

} // namespace GameControllersModule
