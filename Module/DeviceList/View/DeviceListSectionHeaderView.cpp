#include "Module/DeviceList/View/DeviceListSectionHeaderView.h"

#include "Common/UI/BaseView.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <numbers>

DeviceListSectionHeaderView::DeviceListSectionHeaderView(QWidget* parent) : CustomOutlineSectionView(parent) {
    normalBackgroundColor = QColor(Qt::transparent);
    hoverBackgroundColor = QColor(Qt::transparent);
    pressedBackgroundColor = QColor(Qt::transparent);
    selectBackgroundColor = QColor(Qt::transparent);
    setMouseTracking(true);
    containerView_ = new BaseView(contentView());
    containerView_->setCornerRadius(4);
    containerView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrowIconImage_ = new Ruvane::ImageView(assetImage("icon_arrow_down_20_N"), containerView_);
    titleLabel_ = new MyLabel(containerView_);
    titleLabel_->setTextFont(appFont(14, QFont::Medium));
    titleLabel_->setTextColor(Colors::Black_90.color());
    countLabel_ = new MyLabel(containerView_);
    countLabel_->setTextFont(appFont(14));
    countLabel_->setTextColor(Colors::Black_60.color());
}

void DeviceListSectionHeaderView::updateTopInset() {
    layoutHeader();
}

void DeviceListSectionHeaderView::rotateArrow(bool isExpanded) {
    const double quarter = std::numbers::pi / 2;
    const double from = isExpanded ? quarter : 0;
    const double to = isExpanded ? 0 : quarter;
    QPointer<Ruvane::ImageView> arrow = arrowIconImage_;
    if (arrowAnimation_)
        arrowAnimation_->cancel();
    arrowAnimation_ = Ruvane::Animation::run(0.3, Ruvane::Timing::standard, {[arrow, from, to](double progress) {
                                                 if (arrow)
                                                     arrow->setRotation(from + (to - from) * progress);
                                             }});
}

void DeviceListSectionHeaderView::resizeEvent(QResizeEvent* event) {
    CustomOutlineSectionView::resizeEvent(event);
    layoutHeader();
}

void DeviceListSectionHeaderView::layoutHeader() {
    const QWidget* content = contentView();
    const QFontMetrics title(appFont(14, QFont::Medium));
    const QFontMetrics count(appFont(14));
    const int titleWidth = title.horizontalAdvance(titleLabel_->stringValue()) + 4;
    const int countWidth = count.horizontalAdvance(countLabel_->stringValue()) + 4;
    const int width = 4 + 20 + 8 + titleWidth + 4 + countWidth + 6;
    const int centre = content->height() / 2 + int(topInset);
    containerView_->setGeometry(0, centre - 16, width, 32);
    arrowIconImage_->setGeometry(4, 6, 20, 20);
    titleLabel_->setGeometry(32, 6, titleWidth, 20);
    countLabel_->setGeometry(32 + titleWidth + 4, 6, countWidth, 20);
}

bool DeviceListSectionHeaderView::inside(const QPointF& point) const {
    return QRectF(containerView_->mapTo(this, QPoint(0, 0)), containerView_->size()).contains(point);
}

void DeviceListSectionHeaderView::mousePressEvent(QMouseEvent* event) {
    // Beside the highlight area a click does not toggle the group.
    if (!inside(event->position())) {
        event->ignore();
        return;
    }
    containerView_->setLayerBackgroundColor(Colors::Black_6.color());
    CustomOutlineSectionView::mousePressEvent(event);
}

void DeviceListSectionHeaderView::mouseReleaseEvent(QMouseEvent* event) {
    if (!inside(event->position())) {
        event->ignore();
        return;
    }
    containerView_->setLayerBackgroundColor(Colors::Black_3.color());
    CustomOutlineSectionView::mouseReleaseEvent(event);
}

void DeviceListSectionHeaderView::mouseMoveEvent(QMouseEvent* event) {
    containerView_->setLayerBackgroundColor(inside(event->position()) ? Colors::Black_3.color()
                                                                      : QColor(Qt::transparent));
    CustomOutlineSectionView::mouseMoveEvent(event);
}

void DeviceListSectionHeaderView::leaveEvent(QEvent* event) {
    containerView_->setLayerBackgroundColor(QColor(Qt::transparent));
    CustomOutlineSectionView::leaveEvent(event);
}
