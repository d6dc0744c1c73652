#pragma once

struct AppDelegateServices;

// The program's main menu on the desktop.
class ProgramServicesMenu final {
public:
    ProgramServicesMenu() = delete;

    // The main menu's key equivalents, taken from every window of the program as a menu bar would take them.
    static void installServices(AppDelegateServices& services);
};
