#include "Module/NowDevice/View/Wallpaper/NowDeviceWallPaperBottomActionCell.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/HoverTracking.h"
#include "Resources/AssetCatalog.h"
#include "Resources/AssetImage.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/KeyboardActivation.h"

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

namespace {

constexpr int kIconSide = 18;
constexpr int kGap = 6;
constexpr int kContainerHeight = 20;

QColor namedColor(const std::string& name, double alpha = 1) {
    if (name.empty())
        return Qt::transparent;
    QColor color = name == "black" ? QColor(Qt::black) : AssetCatalog::shared().color(name).value_or(Qt::transparent);
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

} // namespace

NowDeviceWallPaperBottomActionCell::NowDeviceWallPaperBottomActionCell(DeviceDetailWallPaperBottomActionType type,
                                                                       QWidget* parent)
    : BaseView(parent), actionType_(type) {
    hover_ = new HoverTracking(this, TrackingActivation::inKeyWindow, [this] {
        if (deviceStatus == DeviceLocalStatus::offline)
            return;
        currentState = CustomViewState::normal;
        updateViewState();
    });
    setupViews();
    updateViewState();
    // Reached with Tab and pressed with Space or Return, as the card's picture is: File Transfer and More need no
    // pointer.
    setFocusPolicy(Qt::TabFocus);
}

void NowDeviceWallPaperBottomActionCell::setupViews() {
    setWantsLayer(true);
    containerView_ = new BaseView(this);
    containerView_->setLayerBackgroundColor(QColor(Qt::transparent));
    iconImageView_ = new Ruvane::ImageView(containerView_);
    titleLabel_ = new CustomLabel(containerView_);
    QFont system;
    system.setPixelSize(15);
    titleLabel_->setTextFont(system);
    titleLabel_->setTextColor(namedColor("Black_85"));
    titleLabel_->setStringValue(QString::fromStdString(NowDeviceDesktopLooks::actionCellTitle(actionType_)));
    setIcon(NowDeviceDesktopLooks::actionCellStatusLook(DeviceLocalStatus::online, actionType_).icon);
    for (QWidget* child : std::initializer_list<QWidget*>{containerView_, iconImageView_, titleLabel_})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NowDeviceWallPaperBottomActionCell::setIcon(const std::string& name) {
    iconName_ = name;
    iconImageView_->setImage(assetImage(QString::fromStdString(name)));
}

void NowDeviceWallPaperBottomActionCell::layoutSubviews() {
    const int titleWidth = int(std::ceil(titleLabel_->sizeHint().width()));
    const int containerWidth = kIconSide + kGap + titleWidth;
    containerView_->setGeometry((width() - containerWidth) / 2, (height() - kContainerHeight) / 2, containerWidth,
                                kContainerHeight);
    iconImageView_->setGeometry(0, (kContainerHeight - kIconSide) / 2, kIconSide, kIconSide);
    titleLabel_->setGeometry(kIconSide + kGap, 0, titleWidth, kContainerHeight);
}

void NowDeviceWallPaperBottomActionCell::updateViewState() {
    const auto look = NowDeviceDesktopLooks::actionCellLook(currentState);
    setLayerBackgroundColor(namedColor(look.backgroundColor, look.backgroundAlpha));
    titleLabel_->setTextColor(namedColor(look.titleColor));
    setNeedsDisplay();
}

void NowDeviceWallPaperBottomActionCell::updateDeviceStatus() {
    const auto look = NowDeviceDesktopLooks::actionCellStatusLook(deviceStatus, actionType_);
    titleLabel_->setTextColor(namedColor(look.titleColor));
    setIcon(look.icon);
    KitAccessibility::enabledChanged(this);
}

QColor NowDeviceWallPaperBottomActionCell::titleColor() const {
    return titleLabel_->textColor().value_or(QColor());
}

void NowDeviceWallPaperBottomActionCell::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (deviceStatus == DeviceLocalStatus::offline || !hover_->enter())
        return;
    currentState = CustomViewState::hover;
    updateViewState();
}

void NowDeviceWallPaperBottomActionCell::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (!hover_->leave() || deviceStatus == DeviceLocalStatus::offline)
        return;
    currentState = CustomViewState::normal;
    updateViewState();
}

void NowDeviceWallPaperBottomActionCell::keyPressEvent(QKeyEvent* event) {
    if (!Ruvane::isActivationKey(*event)) {
        BaseView::keyPressEvent(event);
        return;
    }
    event->accept();
    if (deviceStatus != DeviceLocalStatus::offline && actionBlock)
        actionBlock();
}

void NowDeviceWallPaperBottomActionCell::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (deviceStatus == DeviceLocalStatus::offline || event->button() != Qt::LeftButton)
        return;
    currentState = CustomViewState::pressed;
    updateViewState();
}

void NowDeviceWallPaperBottomActionCell::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (deviceStatus == DeviceLocalStatus::offline || event->button() != Qt::LeftButton)
        return;
    if (!rect().contains(event->position().toPoint())) {
        currentState = CustomViewState::normal;
        updateViewState();
        return;
    }
    currentState = CustomViewState::hover;
    updateViewState();
    if (actionBlock)
        actionBlock();
}
