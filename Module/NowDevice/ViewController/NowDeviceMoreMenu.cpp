#include "Module/NowDevice/ViewController/NowDeviceMoreMenu.h"

#include "Module/NowDevice/ViewModel/NowDeviceMenuRules.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"

#include <QIcon>

NowDeviceMoreMenu::NowDeviceMoreMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
    setMinimumWidth(140);
    wakeOnLanItem_ = item(Localizable::NowDevice::wakeOnLan(), "icon_device_wake_on_lan", "icon_device_wake_on_lan");
    restartItem_ = item(Localizable::NowDevice::More::restart(), "icon_device_restart", "icon_device_restart_hover");
    renameItem_ = item(Localizable::NowDevice::More::rename(), "icon_device_rename", "icon_device_rename_hover");
    removeItem_ = item(Localizable::NowDevice::More::remove(), "icon_device_remove", "icon_device_remove_hover");
    QObject::connect(this, &QMenu::triggered, this, [this](QAction* chosen) { clickItem(chosen); });
    updateStatusItems();
    updateDeleteItem();
}

QAction* NowDeviceMoreMenu::item(const std::string& title, const QString& image, const QString& activeImage) {
    QIcon icon(assetImage(image));
    icon.addPixmap(assetImage(activeImage), QIcon::Active);
    return addAction(icon, QString::fromStdString(title));
}

void NowDeviceMoreMenu::updateStatusItems() {
    const auto items = NowDeviceMenuRules::items(deviceStatus, canWakeOnLan, canDelete);
    restartItem_->setVisible(items.restart);
    wakeOnLanItem_->setVisible(items.wakeOnLan);
    renameItem_->setVisible(items.rename);
    removeItem_->setVisible(items.remove);
}

void NowDeviceMoreMenu::updateDeleteItem() {
    const auto items = NowDeviceMenuRules::items(deviceStatus, canWakeOnLan, canDelete);
    QIcon icon(assetImage(QString::fromStdString(items.removeImage)));
    icon.addPixmap(assetImage("icon_device_remove_hover"), QIcon::Active);
    removeItem_->setIcon(icon);
    removeItem_->setEnabled(items.removeEnabled);
}

void NowDeviceMoreMenu::clickItem(QAction* chosen) {
    auto delegate = actionDelegate.lock();
    if (!chosen || !delegate)
        return;
    switch (NowDeviceMenuRules::action(chosen->text().toStdString())) {
    case NowDeviceMenuAction::restart:
        delegate->restartDevice();
        break;
    case NowDeviceMenuAction::rename:
        delegate->renameDevice();
        break;
    case NowDeviceMenuAction::remove:
        delegate->removeDevice();
        break;
    case NowDeviceMenuAction::offlineBootGuide:
        delegate->showOfflineBootGuide();
        break;
    case NowDeviceMenuAction::none:
        break;
    }
}
