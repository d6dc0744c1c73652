#include "Module/NowDevice/View/SubViews/NowDeviceAppListEmptyView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/NowDevice/View/SubViews/NowDeviceColor.h"
#include "Module/NowDevice/ViewModel/NowDeviceAppListModel.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

using Model = NowDeviceAppListModel;

namespace {

constexpr double kLookDuration = 0.3;
constexpr double kBorderWidth = 1;
constexpr int kContainerWidth = 88;
constexpr int kContainerHeight = 100;

} // namespace

NowDeviceAppListEmptyView::NowDeviceAppListEmptyView(QWidget* parent) : BaseView(parent) {
    setMouseTracking(true);
    containerView_ = new BaseView(this);
    containerView_->setWantsLayer(true);
    containerView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    addIconView_ = new Ruvane::ImageView(assetImage(QStringLiteral("icon_device_plusapp")), containerView_);
    addLabel_ = new CustomLabel(containerView_);
    addLabel_->setTextFont(appFont(13));
    addLabel_->setAlignment(Qt::AlignHCenter);
    addLabel_->setStringValue(QString::fromStdString(Localizable::NowDevice::Quick::add()));
    refresh();
}

void NowDeviceAppListEmptyView::refresh() {
    addIconView_->setAlphaValue(Model::emptyIconAlpha(isOffline));
    addLabel_->setTextColor(nowDeviceColor(Model::nameColor(isOffline)));
}

void NowDeviceAppListEmptyView::layoutSubviews() {
    containerView_->setGeometry((width() - kContainerWidth) / 2, (height() - kContainerHeight) / 2, kContainerWidth,
                                kContainerHeight);
    const QSize icon = addIconView_->sizeHint();
    addIconView_->setGeometry((kContainerWidth - icon.width()) / 2, 12, icon.width(), icon.height());
    const QSize label = addLabel_->sizeHint();
    addLabel_->setGeometry(0, 12 + icon.height() + 12, kContainerWidth, label.height());
}

void NowDeviceAppListEmptyView::draw(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(nowDeviceColor("Black_10"), kBorderWidth);
    pen.setDashPattern({5 / kBorderWidth, 2 / kBorderWidth});
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double inset = kBorderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 5, 5);
}

bool NowDeviceAppListEmptyView::inContainer(QPointF point) const {
    return containerView_->geometry().contains(point.toPoint());
}

void NowDeviceAppListEmptyView::mouseMoveEvent(QMouseEvent* event) {
    BaseView::mouseMoveEvent(event);
    if (isOffline || (event->buttons() & Qt::LeftButton))
        return;
    const auto wanted = inContainer(event->position()) ? CustomViewState::hover : CustomViewState::normal;
    if (wanted != currentState_)
        setState(wanted);
}

void NowDeviceAppListEmptyView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (!isOffline)
        setState(CustomViewState::normal);
}

void NowDeviceAppListEmptyView::mousePressEvent(QMouseEvent* event) {
    // Only the primary button clicks; the others go on to the views behind.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (!isOffline)
        setState(CustomViewState::pressed);
}

void NowDeviceAppListEmptyView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the primary button clicks; the others go on to the views behind.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (isOffline)
        return;
    if (!inContainer(event->position())) {
        setState(CustomViewState::normal);
        return;
    }
    setState(CustomViewState::hover);
    if (clickAddCallBack)
        clickAddCallBack();
}

void NowDeviceAppListEmptyView::setState(CustomViewState state) {
    currentState_ = state;
    applyState();
}

void NowDeviceAppListEmptyView::applyState() {
    const auto look = Model::emptyBoxLook(currentState_);
    if (!look)
        return;
    const double fromScale = containerView_->layerEffect()->scale();
    const double fromAlpha = containerView_->alphaValue();
    QPointer<BaseView> container(containerView_);
    if (animation_)
        animation_->cancel();
    Ruvane::AnimationGroup group(kLookDuration);
    group.add([container, fromScale, fromAlpha, to = *look](double t) {
        if (!container)
            return;
        container->layerEffect()->setScale(Ruvane::lerp(fromScale, to.scale, t));
        container->setAlphaValue(Ruvane::lerp(fromAlpha, to.alpha, t));
    });
    animation_ = group.run();
}
