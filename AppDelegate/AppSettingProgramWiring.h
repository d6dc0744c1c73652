#pragma once

#include "AppDelegate/AppDelegateServices.h"
#include "Platform/Preferences.h"

#include <memory>

class AppDelegate;

// The Settings, about, feedback and mobile-download windows' place in the running program.
class AppSettingProgramWiring final {
public:
    AppSettingProgramWiring() = delete;

    // The windows the main menu and the home window open by their controllers' class names.
    static void installServices(AppDelegateServices& services);
    // The sign-out a deleted account ends in.
    static void connect(const std::shared_ptr<AppDelegate>& delegate);
    // The program's settings store: when a choice cannot be saved the user is told so, once a run, in an alert.
    [[nodiscard]] static Preferences::Factory preferencesStore();
};
