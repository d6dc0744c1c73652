#include "Platform/linux/StatusItem_linux.h"

#include "Platform/linux/QtMenu.h"

#include <QMenu>
#include <QSystemTrayIcon>

QtStatusItem::QtStatusItem(ImageLoader loader)
    : loader_(std::move(loader)), tray_(std::make_unique<QSystemTrayIcon>()) {
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated, tray_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger && onActivated)
                             onActivated();
                     });
}

QtStatusItem::~QtStatusItem() {
    tray_->setContextMenu(nullptr);
}

bool QtStatusItem::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtStatusItem::setImage(const std::string& assetName, bool isTemplate) {
    QIcon icon = loader_ ? loader_(assetName) : QIcon();
    // A template image is a mask the desktop colours to suit its panel.
    icon.setIsMask(isTemplate);
    tray_->setIcon(icon);
    if (isAvailable())
        tray_->show();
}

void QtStatusItem::setMenu(std::shared_ptr<Menu> menu) {
    menu_ = std::move(menu);
    qmenu_ = std::make_unique<QMenu>();
    if (menu_)
        QtMenu::attach(qmenu_.get(), menu_);
    tray_->setContextMenu(qmenu_.get());
}
