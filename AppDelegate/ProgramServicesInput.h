#pragma once

// The input capture's desktop in the running program: the keyboard grab (which also reads the Caps Lock state),
// raw pointer motion, cursor control in game mode, the decoding of custom remote cursors and the game controllers.
class ProgramServicesInput final {
public:
    ProgramServicesInput() = delete;

    // Before the first control window opens.
    static void installDesktopBackends();
    // The local game controllers, which serve control sessions only. Starting them asks the session bus and the
    // device manager, so the program does it once its first window has drawn.
    static void installGameControllers();
};
