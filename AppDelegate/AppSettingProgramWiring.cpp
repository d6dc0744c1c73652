#include "AppDelegate/AppSettingProgramWiring.h"

#include "AppDelegate/AppDelegate.h"
#include "Common/UI/Alerts.h"
#include "Common/UI/QtWindowController.h"
#include "Module/AboutApp/AboutAppWindowController.h"
#include "Module/AppSetting/ViewController/AppSettingViewController.h"
#include "Module/AppSetting/Window/AppSettingWindowController.h"
#include "Module/DownloadMobile/DownloadMobileWindowController.h"
#include "Module/Feedback/FeedbackWindowController.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Platform/DispatchQueue.h"
#include "Resources/Localizable.h"

#include <QApplication>
#include <cerrno>

void AppSettingProgramWiring::installServices(AppDelegateServices& services) {
    auto previous = services.makeAutoManagedController;
    services.makeAutoManagedController =
        [previous](const std::string& typeName) -> std::shared_ptr<ShellWindowController> {
        // The application delegate's list owns these controllers; the wrapper only lends them to the shell.
        BaseWindowController* controller = nullptr;
        if (typeName == "AppSettingWindowController")
            controller = new AppSettingWindowController();
        else if (typeName == "AboutAppWindowController")
            controller = new AboutAppWindowController();
        else if (typeName == "FeedbackWindowController")
            controller = new FeedbackWindowController();
        else if (typeName == "DownloadMobileWindowController")
            controller = new DownloadMobileWindowController();
        if (controller)
            return std::make_shared<QtWindowController>(controller, false);
        return previous ? previous(typeName) : nullptr;
    };
}

void AppSettingProgramWiring::connect(const std::shared_ptr<AppDelegate>&) {
    // A deleted account's sign-out: the record cleared, the windows closed, the sign-in window built once they are.
    AppSettingViewController::setLogout([] { LoginManager::shared().logout(); });
}

std::function<void(const std::filesystem::path&, int)> AppSettingProgramWiring::settingsNotSaved() {
    // Once for the store, that is for the run: every later change fails the same way.
    auto told = std::make_shared<bool>(false);
    return [told](const std::filesystem::path& folder, int cause) {
        DispatchQueue::main().async([told, folder, cause] {
            if (*told)
                return;
            *told = true;
            const std::string message = cause == ENOSPC   ? Localizable::Setting::CannotSave::diskFull(folder.string())
                                        : cause == EDQUOT ? Localizable::Setting::CannotSave::quotaFull(folder.string())
                                                          : Localizable::Setting::CannotSave::message(folder.string());
            (void)showAlert(
                QApplication::activeWindow(), QString::fromStdString(Localizable::Setting::CannotSave::title()),
                QString::fromStdString(message), std::nullopt, {QString::fromStdString(Localizable::ok())}, {});
        });
    };
}
