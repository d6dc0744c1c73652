#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanButton.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/HoverTracking.h"
#include "Extension/AppFont.h"
#include "Extension/RotatingImageView.h"
#include "Module/NowDevice/ViewModel/NowDeviceDesktopLooks.h"
#include "Resources/AssetCatalog.h"
#include "Resources/AssetImage.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/LayerAnimationGroup.h"
#include "Ruvane/LayerEffect.h"

#include <QMouseEvent>

NowDeviceWakeOnLanButton::NowDeviceWakeOnLanButton(QWidget* parent) : BaseView(parent) {
    setWantsLayer(true);
    hover_ = new HoverTracking(this, TrackingActivation::inKeyWindow, [this] {
        if (!isLoading_)
            animateBoard(1);
    });
    image_ = new Ruvane::ImageView(assetImage(QStringLiteral("icon_wallpaper_restart_board")), this);
    iconImage_ = new Ruvane::ImageView(assetImage(QStringLiteral("icon_wallpaper_restart")), image_);
    loadingImage_ = new RotatingImageView(image_);
    loadingImage_->setPixmap(assetImage(QStringLiteral("icon_wallpaper_restart_loading")));
    loadingImage_->hide();
    timeLabel_ = new CustomLabel(image_);
    timeLabel_->setEditable(false);
    timeLabel_->setBordered(false);
    timeLabel_->setTextFont(appFont(14));
    timeLabel_->setTextColor(AssetCatalog::shared().color("Brand_Brand1").value_or(QColor(Qt::black)));
    timeLabel_->setAlignment(Qt::AlignCenter);
    timeLabel_->hide();
    for (QWidget* child : std::initializer_list<QWidget*>{image_, iconImage_, loadingImage_, timeLabel_})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NowDeviceWakeOnLanButton::layoutSubviews() {
    image_->setGeometry(rect());
    const QSize icon = iconImage_->sizeHint();
    iconImage_->setGeometry((width() - icon.width()) / 2, (height() - icon.height()) / 2, icon.width(), icon.height());
    loadingImage_->setGeometry((width() - 66) / 2, (height() - 66) / 2, 66, 66);
    timeLabel_->setGeometry((width() - 50) / 2, (height() - 20) / 2, 50, 20);
}

void NowDeviceWakeOnLanButton::setCountdownText(const std::string& text) {
    countdownText_ = text;
    const auto look = NowDeviceDesktopLooks::wakeButtonLook(text);
    isLoading_ = look.isLoading;
    applyLoadingState();
    if (look.timeShown)
        timeLabel_->setStringValue(QString::fromStdString(text));
    timeLabel_->setVisible(look.timeShown);
}

void NowDeviceWakeOnLanButton::applyLoadingState() {
    iconImage_->setVisible(!isLoading_);
    loadingImage_->setVisible(isLoading_);
    if (isLoading_)
        loadingImage_->startRotation(kRingTurn);
    else
        loadingImage_->removeRotation();
}

void NowDeviceWakeOnLanButton::animateBoard(double scale) {
    Ruvane::LayerEffect* effect = image_->layerEffect();
    const double from = effect->presentedScale() / effect->frameScale();
    effect->setScale(scale);
    Ruvane::LayerAnimationGroup group(kHoverDuration, Ruvane::Timing::standard);
    group.scale(image_, from, scale);
    group.run();
}

void NowDeviceWakeOnLanButton::enterEvent(QEnterEvent* event) {
    if (hover_->enter() && !isLoading_)
        animateBoard(kHoverScale);
    BaseView::enterEvent(event);
}

void NowDeviceWakeOnLanButton::leaveEvent(QEvent* event) {
    if (hover_->leave() && !isLoading_)
        animateBoard(1);
    BaseView::leaveEvent(event);
}

void NowDeviceWakeOnLanButton::mousePressEvent(QMouseEvent* event) {
    // Swallowed while loading: a second wake request cannot start from here.
    event->accept();
    if (isLoading_ || event->button() != Qt::LeftButton)
        return;
    animateBoard(1);
    if (mouseDown)
        mouseDown();
    isLoading_ = true;
    applyLoadingState();
}

void NowDeviceWakeOnLanButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

bool NowDeviceWakeOnLanButton::iconShown() const {
    return !iconImage_->isHidden();
}

bool NowDeviceWakeOnLanButton::ringShown() const {
    return !loadingImage_->isHidden();
}

bool NowDeviceWakeOnLanButton::ringSpinning() const {
    return loadingImage_->hasRotation();
}

bool NowDeviceWakeOnLanButton::timeShown() const {
    return !timeLabel_->isHidden();
}

QString NowDeviceWakeOnLanButton::timeText() const {
    return timeLabel_->stringValue();
}

double NowDeviceWakeOnLanButton::boardScale() const {
    const Ruvane::LayerEffect* effect = image_->existingLayerEffect();
    return effect ? effect->scale() : 1.0;
}
