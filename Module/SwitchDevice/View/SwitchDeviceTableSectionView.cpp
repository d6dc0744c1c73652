/*
 * Shows a section's icon and title and turns its arrow. After sectionModel or showArrow changes,
 * refresh must be called to bring them to the widgets. The arrow's angle is separate: only
 * rotateArrow changes it.
 */
#include "Module/SwitchDevice/View/SwitchDeviceTableSectionView.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/Animation.h"
#include "Ruvane/ImageView.h"

#include <numbers>

SwitchDeviceTableSectionView::SwitchDeviceTableSectionView(QWidget* parent) : CustomOutlineSectionView(parent) {
    normalBackgroundColor = QColor(Qt::transparent);
    hoverBackgroundColor = QColor(0, 0, 0, 13);
    selectBackgroundColor = Colors::Black_10.color();
    setContentInset({1, 0, 1, 0});
    iconImageView_ = new Ruvane::ImageView(contentView());
    titleLabel_ = new MyLabel(contentView());
    titleLabel_->setTextFont(appFont(14));
    titleLabel_->setTextColor(Colors::Black_90.color());
    // A child of the header itself, not of the content view, so it is placed by the header's own
    // size.
    arrowIcon_ = new Ruvane::ImageView(assetImage("home_device_top_arrow_black"), this);
    arrowIcon_->hide();
}

void SwitchDeviceTableSectionView::refresh() {
    // A missing model counts as a device, whose icon and title are empty, so the header is blank.
    const auto kind = sectionModel ? sectionModel->category : SwitchDeviceItemRootType::oneDevice;
    const auto icon = switchDeviceItemIcon(kind);
    iconImageView_->setImage(icon.empty() ? QPixmap() : assetImage(QString::fromStdString(icon)));
    titleLabel_->setStringValue(QString::fromStdString(switchDeviceItemTitle(kind)));
    arrowIcon_->setVisible(showArrow);
    layoutHeader();
}

void SwitchDeviceTableSectionView::rotateArrow(bool expanded) {
    // Angles are in radians: expanding runs from pi to 0 and collapsing from 0 to pi, each from
    // its fixed start whatever angle the arrow has now.
    const double from = expanded ? std::numbers::pi : 0;
    const double to = expanded ? 0 : std::numbers::pi;
    // The pointer becomes null when the arrow is deleted, so a step that comes later does nothing.
    QPointer<Ruvane::ImageView> arrow = arrowIcon_;
    // Stops the previous turn, so that two runs do not set the angle in turns.
    if (arrowAnimation_)
        arrowAnimation_->cancel();
    arrowAnimation_ = Ruvane::Animation::run(0.3, Ruvane::Timing::standard, {[arrow, from, to](double progress) {
                                                 if (arrow)
                                                     arrow->setRotation(from + (to - from) * progress);
                                             }});
}

void SwitchDeviceTableSectionView::resizeEvent(QResizeEvent* event) {
    CustomOutlineSectionView::resizeEvent(event);
    layoutHeader();
}

void SwitchDeviceTableSectionView::layoutHeader() {
    const QWidget* content = contentView();
    const int h = content->height();
    iconImageView_->setGeometry(8, (h - 18) / 2, 18, 18);
    arrowIcon_->setGeometry(width() - 8 - 12, (height() - 12) / 2, 12, 12);
    // The arrow's room is kept even when it is hidden. At a width of 200 the arrow starts at 180,
    // and the title spans 35 to 172.
    const int right = arrowIcon_->x() - 8;
    titleLabel_->setGeometry(35, (h - 20) / 2, std::max(0, right - 35), 20);
    // Keeps the arrow above the content view, its sibling.
    arrowIcon_->raise();
}
