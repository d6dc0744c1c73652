#pragma once

// The window manager's side of the program's windows.
class ProgramServicesWindows final {
public:
    ProgramServicesWindows() = delete;

    // Once the application object exists: a window hidden with the program (or withdrawn) and shown again comes
    // back on screen, even if it was minimised and restored before; a control window in full screen takes its screen
    // itself where no window manager gives it; the control holding the keyboard focus shows it, and Return presses a
    // focused button as Space does; the kit's controls speak to assistive technology.
    static void install();
};
