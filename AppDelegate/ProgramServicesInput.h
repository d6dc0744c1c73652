#pragma once

// The input capture's desktop in the running program: the keyboard grab (which also reads the Caps Lock state),
// raw pointer motion, cursor control in game mode, the decoding of custom remote cursors and the game controllers.
class ProgramServicesInput final {
public:
    ProgramServicesInput() = delete;

    // Before the first control window opens.
    static void installDesktopBackends();
    // Where the local game controllers come from. They serve control sessions only: starting them asks the session
    // bus and the device manager, and an idle program would poll them, so the first session starts them.
    static void installGameControllers();
};
