#include "Platform/linux/StatusItem_linux.h"

#include "Platform/linux/QtMenu.h"

#include <QGuiApplication>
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

void QtStatusItem::setAvailabilityChanged(std::function<void()> changed) {
    availabilityChanged_ = std::move(changed);
    wasAvailable_ = isAvailable();
    if (trayWatch_)
        return;
    // Looked at on the turn after the news, once the toolkit's own icon has docked again or let go.
    trayWatch_ = std::make_unique<QTimer>();
    trayWatch_->setSingleShot(true);
    trayWatch_->setInterval(0);
    QObject::connect(trayWatch_.get(), &QTimer::timeout, trayWatch_.get(), [this] { checkAvailability(); });
    // The X11 tray's coming and going is told by the window system's plugin, through the signal the toolkit's own
    // tray icon follows to dock again. The plugin has no typed interface for it, hence the signal by name. Its
    // interface object is a plain QObject whose class is declared only in the toolkit's private headers.
    auto* native = reinterpret_cast<QObject*>(QGuiApplication::platformNativeInterface());
    if (native && native->metaObject()->indexOfSignal("systemTrayWindowChanged(QScreen*)") >= 0)
        QObject::connect(native, SIGNAL(systemTrayWindowChanged(QScreen*)), trayWatch_.get(), SLOT(start()));
}

void QtStatusItem::checkAvailability() {
    const bool now = isAvailable();
    if (now == std::exchange(wasAvailable_, now))
        return;
    if (availabilityChanged_)
        availabilityChanged_();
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
