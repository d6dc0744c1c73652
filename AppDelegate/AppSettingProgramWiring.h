#pragma once

#include "AppDelegate/AppDelegateServices.h"

#include <filesystem>
#include <functional>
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
    // What the settings store tells when a choice cannot be saved in its folder: an alert, once a run.
    [[nodiscard]] static std::function<void(const std::filesystem::path& folder, int cause)> settingsNotSaved();
};
