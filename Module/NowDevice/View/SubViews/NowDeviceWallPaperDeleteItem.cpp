#include "Module/NowDevice/View/SubViews/NowDeviceWallPaperDeleteItem.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/HoverTracking.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Module/NowDevice/ViewModel/NowDeviceDesktopLooks.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetCatalog.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>
#include <QPointer>
#include <cmath>

namespace {

constexpr int kInset = 5;
constexpr int kTitleGap = 2;

QColor titleColor(const std::string& name) {
    if (name == "white")
        return Qt::white;
    return AssetCatalog::shared().color(name).value_or(QColor(Qt::red));
}

} // namespace

NowDeviceWallPaperDeleteItem::NowDeviceWallPaperDeleteItem(QWidget* parent) : BaseView(parent) {
    setWantsLayer(true);
    setMouseTracking(true);
    hover_ = new HoverTracking(this, TrackingActivation::inKeyWindow, [this] {
        overBackground_ = false;
        if (isEnabled)
            applyLook(CustomViewState::normal);
    });
    setupViews();
}

void NowDeviceWallPaperDeleteItem::setupViews() {
    backgroud_ = new BaseView(this);
    backgroud_->setLayerBackgroundColor(QColor(Qt::transparent));
    backgroud_->setCornerRadius(4);
    icon_ = new Ruvane::ImageView(backgroud_);
    titleLabel_ = new CustomLabel(backgroud_);
    titleLabel_->setTextFont(appFont(13));
    titleLabel_->setStringValue(QString::fromStdString(Localizable::NowDevice::More::remove()));
    for (QWidget* child : std::initializer_list<QWidget*>{backgroud_, icon_, titleLabel_})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    applyLook(CustomViewState::normal);
}

void NowDeviceWallPaperDeleteItem::layoutSubviews() {
    backgroud_->setGeometry(kInset, 0, std::max(0, width() - 2 * kInset), height());
    const QSize image = icon_->sizeHint();
    icon_->setGeometry(kInset, (height() - image.height()) / 2, image.width(), image.height());
    const QSize title = titleLabel_->sizeHint();
    const int titleLeft = kInset + image.width() + kTitleGap;
    titleLabel_->setGeometry(titleLeft, (height() - title.height()) / 2,
                             std::min(title.width(), std::max(0, backgroud_->width() - titleLeft)), title.height());
}

void NowDeviceWallPaperDeleteItem::applyLook(CustomViewState state) {
    shownState_ = state;
    const auto look = NowDeviceDesktopLooks::deleteItemLook(state);
    backgroud_->setLayerBackgroundColor(
        look.backgroundHex.empty() ? QColor(Qt::transparent) : hexColor(QString::fromStdString(look.backgroundHex)));
    iconName_ = look.icon;
    icon_->setImage(assetImage(QString::fromStdString(look.icon)));
    titleLabel_->setTextColor(titleColor(look.titleColor));
}

void NowDeviceWallPaperDeleteItem::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    pointerAt(event->position().toPoint());
}

void NowDeviceWallPaperDeleteItem::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    pointerAt(std::nullopt);
}

void NowDeviceWallPaperDeleteItem::mouseMoveEvent(QMouseEvent* event) {
    BaseView::mouseMoveEvent(event);
    pointerAt(event->position().toPoint());
}

void NowDeviceWallPaperDeleteItem::pointerAt(std::optional<QPoint> point) {
    const bool over = point && backgroud_->geometry().contains(*point);
    if (over == overBackground_)
        return;
    overBackground_ = over;
    const bool changes = over ? hover_->enter() : hover_->leave();
    if (changes && isEnabled)
        applyLook(over ? CustomViewState::hover : CustomViewState::normal);
}

void NowDeviceWallPaperDeleteItem::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void NowDeviceWallPaperDeleteItem::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!isEnabled || event->button() != Qt::LeftButton)
        return;
    if (!backgroud_->rect().contains(backgroud_->mapFrom(this, event->position().toPoint())))
        return;
    applyLook(CustomViewState::disabled);
    QPointer<NowDeviceWallPaperDeleteItem> weak(this);
    DispatchQueue::main().asyncAfter(kFlashDelay, [weak] {
        if (!weak)
            return;
        weak->applyLook(CustomViewState::hover);
        DispatchQueue::main().asyncAfter(kActionDelay, [weak] {
            if (weak && weak->action)
                weak->action();
        });
    });
}
