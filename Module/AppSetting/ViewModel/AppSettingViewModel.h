#pragma once

#include "Common/Helper/Observable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KeyValueStorageManager;
class SetStartupItemHelper;

enum class AppSettingCloseWindowType { hideToMenu = 0, exitApp = 1 };

enum class AppSettingCellType { autoStartAndCloseWindow = 0, unResign = 1 };

struct AppSettingItem {
    std::string id;
    AppSettingCellType type = AppSettingCellType::autoStartAndCloseWindow;
    std::string autoStartTitle;
    std::string closeWindowTitle;
    bool autoStartEnabled = false;
    AppSettingCloseWindowType closeWindowType = AppSettingCloseWindowType::hideToMenu;
    std::string logoutTitle;
    std::string logoutButtonTitle;
    friend bool operator==(const AppSettingItem&, const AppSettingItem&) = default;
};

// The Settings page: launch at login and what closing the home window does, both stored the moment they change,
// and the entry to account deletion.
class AppSettingViewModel final {
public:
    // The stored `autoStart` as the login-item helper last applied or queried it.
    using StoredAutoStart = std::function<bool()>;

    AppSettingViewModel();
    AppSettingViewModel(SetStartupItemHelper& helper, StoredAutoStart storedAutoStart, KeyValueStorageManager& storage);
    ~AppSettingViewModel();
    AppSettingViewModel(const AppSettingViewModel&) = delete;
    AppSettingViewModel& operator=(const AppSettingViewModel&) = delete;

    Observable<std::vector<AppSettingItem>> settings{{}};
    Observable<AppSettingCloseWindowType> closeWindowType{AppSettingCloseWindowType::hideToMenu};
    Observable<bool> autoStartEnabled{false};
    std::function<void()> onShowDeleteAccountWindow;

    void loadSettings();
    // Applies `autoStartEnabled`; a change the system refused puts the switch back to what is in force.
    void setAutoStart();
    // Stores `closeWindowType`.
    void setCloseWindowType();
    void applyAutoStartStatus(bool enabled);
    // The deletion row's button.
    void showDeleteAccountWindow() const;

    // The label of the close-behaviour menu for a choice.
    [[nodiscard]] static std::string closeWindowTitle(AppSettingCloseWindowType type);

private:
    template <class Change> void changeFirstSettingsRow(Change&& change);

    SetStartupItemHelper& helper_;
    StoredAutoStart storedAutoStart_;
    KeyValueStorageManager& storage_;
    std::shared_ptr<AppSettingViewModel*> self_;
};
