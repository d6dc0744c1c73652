#include "Module/HomeDevice/View/HomeDeviceApplicationCell.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/HoverTracking.h"
#include "Extension/AppFont.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationIcon.h"
#include "Module/HomeDevice/View/HomeDeviceGradientView.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>

using HomeDeviceCardLooks::PinState;

HomeDeviceApplicationCell::HomeDeviceApplicationCell(QWidget* parent) : BaseView(parent) {
    setMouseTracking(true);
    hover_ = new HoverTracking(this, TrackingActivation::inKeyWindow, [this] {
        if (!isLive())
            return;
        updatePinColor(PinState::normal);
        setHover(false, false);
    });
    colorBackgroud_ = new Ruvane::View(this);
    colorBackgroud_->setAttribute(Qt::WA_TransparentForMouseEvents);
    colorBackgroud_->setLayerBackgroundColor(homeDeviceColor("color-home-device-app-bg", 0.5));
    colorBackgroud_->setCornerRadius(6);
    colorBackgroud_->setBorder(homeDeviceColor("B000", 0.1), 1);
    colorBackgroud_->layer().masksToBounds = true;
    wallpaper_ = new HomeDeviceApplicationIcon(colorBackgroud_);
    wallpaperMask_ = new HomeDeviceGradientView(colorBackgroud_);
    pinView_ = new Ruvane::View(colorBackgroud_);
    pinView_->setCornerRadius(4);
    pinView_->hide();
    pinIcon_ = new Ruvane::ImageView(assetImage(QStringLiteral("home_device_app_off_pin")), pinView_);
    appTitle_ = new CustomLabel(colorBackgroud_);
    appTitle_->setTextFont(appFont(13));
    appTitle_->setTextColor(homeDeviceColor("color-common-text"));
    appTitle_->setAlignment(Qt::AlignHCenter);
    appTitle_->setMaximumNumberOfLines(1);
    appTitle_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    appTitle_->setStringValue(QString::fromStdString(Localizable::name()));
    appTitle_->hide();
    statusMask_ = new Ruvane::View(colorBackgroud_);
    statusMask_->hide();
    updatePinColor(PinState::normal);
    resize(212, 100);
}

void HomeDeviceApplicationCell::layoutSubviews() {
    const QRect bounds = rect();
    colorBackgroud_->setGeometry(bounds);
    wallpaper_->setGeometry(bounds);
    wallpaperMask_->setGeometry(bounds);
    pinView_->setGeometry(bounds.width() - 3 - 20, 3, 20, 20);
    const QSize pin = pinIcon_->sizeHint();
    pinIcon_->setGeometry((20 - pin.width()) / 2, (20 - pin.height()) / 2, pin.width(), pin.height());
    appTitle_->setGeometry(28, (bounds.height() - 20) / 2, bounds.width() - 56, 20);
    statusMask_->setGeometry(bounds);
}

void HomeDeviceApplicationCell::configure(const std::shared_ptr<HomeDeviceApplicationCellModel>& model) {
    cellModel = model;
    refreshHoverState();
    if (model && model->application)
        wallpaper_->update(model->application);
    updateRunningState();
    updatePinState();
    updateTitle();
    updateStatusMask();
}

bool HomeDeviceApplicationCell::isLive() const {
    const auto model = cellModel.lock();
    return model && HomeDeviceCardLooks::shortcutIsLive(model->deviceInfo.get()) &&
           !HomeDeviceViewKit::shared().anyOverlay();
}

bool HomeDeviceApplicationCell::isPinned() const {
    const auto model = cellModel.lock();
    return model && model->application && model->application->pinedAt.has_value();
}

bool HomeDeviceApplicationCell::inPin(QPointF point) const {
    return !pinView_->isHidden() && pinView_->geometry().contains(point.toPoint());
}

void HomeDeviceApplicationCell::refreshHoverState() {
    if (isLive() && isVisible() && window() && window()->isActiveWindow()) {
        setHover(rect().contains(mapFromGlobal(QCursor::pos())), false);
        return;
    }
    setHover(false, false);
}

void HomeDeviceApplicationCell::updateRunningState() {
    const auto model = cellModel.lock();
    runningShown_ = model && model->application && model->application->appStatus == 1;
}

void HomeDeviceApplicationCell::updatePinState() {
    const bool pinned = isPinned();
    pinView_->setVisible(pinned);
    pinIcon_->setImage(
        assetImage(pinned ? QStringLiteral("home_device_app_on_pin") : QStringLiteral("home_device_app_off_pin")));
}

void HomeDeviceApplicationCell::updateTitle() {
    appTitle_->hide();
    const auto model = cellModel.lock();
    const auto name = model && model->application ? model->application->name : std::nullopt;
    appTitle_->setStringValue(name ? QString::fromStdString(*name) : QString());
}

void HomeDeviceApplicationCell::updateStatusMask() {
    const auto model = cellModel.lock();
    const auto shown = HomeDeviceCardLooks::shortcutOfflineMask(model ? model->deviceInfo.get() : nullptr);
    if (!shown)
        return;
    statusMask_->setVisible(*shown);
    if (*shown)
        statusMask_->setLayerBackgroundColor(homeDeviceColor("color-home-device-app-status-offline", 0.8));
}

void HomeDeviceApplicationCell::setHover(bool hover, bool pressed) {
    isInCard = hover;
    pressed_ = hover && pressed;
    if (hover && pressed)
        wallpaperMask_->setGradient({homeDeviceColor("color-home-device-app-mask-click-top", 0.6),
                                     homeDeviceColor("color-home-device-app-mask-click-bottom", 0.8)});
    else if (hover)
        wallpaperMask_->setGradient({homeDeviceColor("color-home-device-app-mask-hover-top", 0.48),
                                     homeDeviceColor("color-home-device-app-mask-hover-bottom", 0.36)});
    else
        wallpaperMask_->setGradient({QColor(Qt::transparent), QColor(Qt::transparent)});
    appTitle_->setVisible(hover);
    if (hover) {
        colorBackgroud_->setBorder(homeDeviceColor("color-home-device-start-app-normal"), 2);
        pinView_->show();
    } else {
        colorBackgroud_->setBorder(homeDeviceColor("B000", 0.1), 1);
        pinView_->setVisible(isPinned());
    }
    pinIcon_->setImage(
        assetImage(isPinned() ? QStringLiteral("home_device_app_on_pin") : QStringLiteral("home_device_app_off_pin")));
    updatePinColor(PinState::normal);
}

void HomeDeviceApplicationCell::updatePinColor(PinState state) {
    const auto look = HomeDeviceCardLooks::pinLook(isPinned(), state);
    pinView_->setLayerBackgroundColor(homeDeviceColor(look.color, look.alpha));
    if (state != PinState::pressed)
        return;
    if (auto model = cellModel.lock())
        model->send(look.sendsUnpin ? HomeDeviceUserAction::unPin : HomeDeviceUserAction::onPin);
}

void HomeDeviceApplicationCell::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (!isLive() || !hover_->enter())
        return;
    if (rect().contains(event->position().toPoint()))
        setHover(true, false);
    updatePinColor(inPin(event->position()) ? PinState::hover : PinState::normal);
}

void HomeDeviceApplicationCell::mouseMoveEvent(QMouseEvent* event) {
    BaseView::mouseMoveEvent(event);
    if (isLive() && !(event->buttons() & Qt::LeftButton) && hover_->isActive())
        updatePinColor(inPin(event->position()) ? PinState::hover : PinState::normal);
}

void HomeDeviceApplicationCell::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (!hover_->leave() || !isLive())
        return;
    const QPointF point = mapFromGlobal(QCursor::pos());
    updatePinColor(inPin(point) ? PinState::hover : PinState::normal);
    setHover(window() && window()->isActiveWindow() && rect().contains(point.toPoint()), false);
}

void HomeDeviceApplicationCell::mousePressEvent(QMouseEvent* event) {
    if (HomeDeviceViewKit::shared().anyOverlay()) {
        BaseView::mousePressEvent(event);
        return;
    }
    if (!isLive()) {
        // Taken and dropped, so the grid does not act on it either.
        event->accept();
        return;
    }
    if (inPin(event->position())) {
        isClickPin = true;
    } else {
        setHover(true, true);
        const auto model = cellModel.lock();
        const bool heldByOther =
            model && model->deviceInfo && model->deviceInfo->localStatus == DeviceLocalStatus::hasConnectByOther;
        QPointer<HomeDeviceApplicationCell> weak(this);
        DispatchQueue::main().asyncAfter(kDelay, [weak, heldByOther] {
            if (!weak)
                return;
            if (auto cell = weak->cellModel.lock())
                cell->send(heldByOther ? HomeDeviceUserAction::closeConnectByOtherAndOpenApp
                                       : HomeDeviceUserAction::startApp);
        });
    }
    event->accept();
}

void HomeDeviceApplicationCell::mouseReleaseEvent(QMouseEvent* event) {
    if (!isLive()) {
        event->accept();
        return;
    }
    if (isClickPin) {
        isClickPin = false;
        updatePinColor(PinState::pressed);
    }
    const QPointF at = event->position();
    const bool onPin = pinView_->geometry().contains(at.toPoint());
    const bool onCard = rect().contains(at.toPoint());
    QPointer<HomeDeviceApplicationCell> weak(this);
    DispatchQueue::main().asyncAfter(kDelay, [weak, onPin] {
        if (weak)
            weak->updatePinColor(onPin ? PinState::hover : PinState::normal);
    });
    DispatchQueue::main().asyncAfter(kDelay, [weak, onCard] {
        if (weak)
            weak->setHover(onCard && weak->window() && weak->window()->isActiveWindow(), false);
    });
    event->accept();
}

QWidget* HomeDeviceApplicationCell::pinView() const {
    return pinView_;
}

bool HomeDeviceApplicationCell::statusMaskShown() const {
    return !statusMask_->isHidden();
}

bool HomeDeviceApplicationCell::titleShown() const {
    return !appTitle_->isHidden();
}

QString HomeDeviceApplicationCell::titleText() const {
    return appTitle_->stringValue();
}
