#pragma once

// The input capture's desktop in the running program: the keyboard grab (which also reads the Caps Lock state),
// raw pointer motion, cursor control in game mode and the decoding of custom remote cursors.
class ProgramServicesInput final {
public:
    ProgramServicesInput() = delete;

    // Before the first control window opens.
    static void installDesktopBackends();
};
