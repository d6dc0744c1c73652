#include "AppDelegate/ProgramServicesStatusItem.h"

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/QtShellApplication.h"
#include "Platform/linux/StatusItem_linux.h"
#include "Resources/AssetImage.h"

#include <QIcon>

std::shared_ptr<StatusItem> ProgramServicesStatusItem::make() {
    auto item = std::make_shared<QtStatusItem>(
        [](const std::string& name) { return QIcon(assetImage(QString::fromStdString(name))); });
    // The tray icon stands for the Dock icon too: a click is a reopen.
    item->onActivated = [] {
        auto delegate = AppDelegate::shared();
        auto* shell = delegate ? dynamic_cast<QtShellApplication*>(&delegate->application()) : nullptr;
        if (shell)
            shell->reopen();
    };
    return item;
}
