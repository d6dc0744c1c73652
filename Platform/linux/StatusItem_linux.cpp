#include "Platform/linux/StatusItem_linux.h"

#include "Platform/linux/QtMenu.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <utility>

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
    // An image waiting for the next turn of the loop docks on that turn.
    return (tray_->isVisible() || pendingImage_) && QSystemTrayIcon::isSystemTrayAvailable();
}

void QtStatusItem::setImage(const std::string& assetName, bool isTemplate) {
    // Drawing the image and asking the desktop for its tray wait for the next turn of the loop: at launch that turn
    // comes while the first window waits for the update check, not before the check is asked.
    const bool scheduled = pendingImage_.has_value();
    pendingImage_ = PendingImage{assetName, isTemplate};
    if (!scheduled)
        QTimer::singleShot(0, tray_.get(), [this] { applyImage(); });
}

void QtStatusItem::applyImage() {
    if (!pendingImage_)
        return;
    const PendingImage image = *std::exchange(pendingImage_, std::nullopt);
    QIcon icon = loader_ ? loader_(image.assetName) : QIcon();
    // A template image is a mask the desktop colours to suit its panel.
    icon.setIsMask(image.isTemplate);
    tray_->setIcon(icon);
    // Shown whether or not a tray exists now: the toolkit docks a shown icon in every tray that appears later (at
    // login the panel often starts after the program).
    tray_->show();
}

void QtStatusItem::setMenu(std::shared_ptr<Menu> menu) {
    menu_ = std::move(menu);
    qmenu_ = std::make_unique<QMenu>();
    if (menu_)
        QtMenu::attach(qmenu_.get(), menu_);
    tray_->setContextMenu(qmenu_.get());
}
