#include "Module/AppSetting/ViewModel/AppSettingViewModel.h"

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserDefault.h"
#include "Common/Storage/UserDefaultKey.h"
#include "Common/Tools/SetStartupItemHelper.h"
#include "Platform/DispatchQueue.h"
#include "Resources/Localizable.h"

namespace {

bool readStoredAutoStart() {
    return UserDefault<bool>(storageKey(UserDefaultKey::autoStart), StorageLevel::global, false).get();
}

AppSettingCloseWindowType closeTypeFor(bool closeImmediately) {
    return closeImmediately ? AppSettingCloseWindowType::exitApp : AppSettingCloseWindowType::hideToMenu;
}

} // namespace

AppSettingViewModel::AppSettingViewModel()
    : AppSettingViewModel(SetStartupItemHelper::shared(), readStoredAutoStart, KeyValueStorageManager::shared()) {}

AppSettingViewModel::AppSettingViewModel(SetStartupItemHelper& helper, StoredAutoStart storedAutoStart,
                                         KeyValueStorageManager& storage)
    : helper_(helper), storedAutoStart_(std::move(storedAutoStart)), storage_(storage),
      self_(std::make_shared<AppSettingViewModel*>(this)) {
    loadSettings();
}

AppSettingViewModel::~AppSettingViewModel() = default;

void AppSettingViewModel::loadSettings() {
    const bool autoStart = storedAutoStart_();
    const AppSettingCloseWindowType closeType = closeTypeFor(storage_.closeImmediately.get());

    AppSettingItem general;
    general.id = "autoStart";
    general.type = AppSettingCellType::autoStartAndCloseWindow;
    general.autoStartTitle = Localizable::Setting::AutoStart::subTitle();
    general.closeWindowTitle = Localizable::Setting::ClosingWindow::title();
    general.autoStartEnabled = autoStart;
    general.closeWindowType = closeType;

    AppSettingItem deletion;
    deletion.id = "logout";
    deletion.type = AppSettingCellType::unResign;
    deletion.logoutTitle = Localizable::Setting::Menu::UnRegist::title();
    deletion.logoutButtonTitle = Localizable::Setting::Menu::UnRegist::subTitle();

    settings = std::vector<AppSettingItem>{general, deletion};
    autoStartEnabled = autoStart;
    closeWindowType = closeType;

    // The answer comes back through the main queue, and only while this page is still there.
    std::weak_ptr<AppSettingViewModel*> weak = self_;
    helper_.checkAutoStartStatusUsingServiceManagement([weak](bool status) {
        DispatchQueue::main().async([weak, status] {
            if (auto self = weak.lock())
                (*self)->applyAutoStartStatus(status);
        });
    });
}

template <class Change> void AppSettingViewModel::changeFirstSettingsRow(Change&& change) {
    auto rows = settings.value();
    for (auto& row : rows) {
        if (row.type != AppSettingCellType::unResign) {
            change(row);
            settings = std::move(rows);
            return;
        }
    }
}

void AppSettingViewModel::applyAutoStartStatus(bool enabled) {
    autoStartEnabled = enabled;
    changeFirstSettingsRow([enabled](AppSettingItem& row) { row.autoStartEnabled = enabled; });
}

void AppSettingViewModel::setAutoStart() {
    const bool requested = autoStartEnabled.value();
    helper_.setAutoStartUsingServiceManagement(requested, [](bool) {});
    const bool inForce = storedAutoStart_();
    if (inForce == requested)
        return;
    autoStartEnabled = inForce;
    changeFirstSettingsRow([inForce](AppSettingItem& row) { row.autoStartEnabled = inForce; });
}

void AppSettingViewModel::setCloseWindowType() {
    const AppSettingCloseWindowType type = closeWindowType.value();
    storage_.closeImmediately.set(type == AppSettingCloseWindowType::exitApp);
    changeFirstSettingsRow([type](AppSettingItem& row) { row.closeWindowType = type; });
}

void AppSettingViewModel::showDeleteAccountWindow() const {
    if (onShowDeleteAccountWindow)
        onShowDeleteAccountWindow();
}

std::string AppSettingViewModel::closeWindowTitle(AppSettingCloseWindowType type) {
    return type == AppSettingCloseWindowType::exitApp ? Localizable::Setting::ClosingWindow::quit()
                                                      : Localizable::Setting::ClosingWindow::hideToMenuBar();
}
