#include "AppDelegate/ProgramServicesMenu.h"

#include "AppDelegate/AppDelegateServices.h"
#include "Platform/linux/QtMenu.h"

#include <QApplication>

void ProgramServicesMenu::installServices(AppDelegateServices& services) {
    services.installMainMenu = [](std::shared_ptr<Menu> menu) {
        if (qApp)
            qApp->installEventFilter(new QtMenuShortcuts(std::move(menu), qApp));
    };
}
