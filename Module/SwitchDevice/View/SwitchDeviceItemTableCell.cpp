/*
 * Shows one sidebar item as a row with an icon, an online dot, a title and a badge that counts
 * controllers. The widgets are created once; updateUI fills them from cellModel and must be called
 * after the model changes, since nothing watches the field. It ends in layoutRow, which also runs
 * on each resize. The badge's visibility and text decide how much room the title gets, so content
 * has to be set before the layout.
 */
#include "Module/SwitchDevice/View/SwitchDeviceItemTableCell.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/View.h"

#include <QFontMetrics>

SwitchDeviceItemTableCell::SwitchDeviceItemTableCell(QWidget* parent) : CustomOutlineCellView(parent) {
    setupViews();
    setContentInset({1, 0, 1, 0});
}

QString SwitchDeviceItemTableCell::platformIcon(int64_t platform) {
    switch (platform) {
    case 2:
        return "icon_device_phone_android";
    case 3:
        return "icon_device_phone_ios";
    case 4:
        return "icon_device_macos";
    case 5:
        return "icon_device_tv_android";
    default:
        return "icon_device_win";
    }
}

void SwitchDeviceItemTableCell::setupViews() {
    normalBackgroundColor = QColor(Qt::transparent);
    // Black at an alpha of 13 out of 255, about 5 percent.
    hoverBackgroundColor = QColor(0, 0, 0, 13);
    selectBackgroundColor = Colors::Black_10.color();
    QWidget* content = contentView();
    iconImageView_ = new Ruvane::ImageView(content);
    onlineIcon_ = new Ruvane::View(content);
    onlineIcon_->setLayerBackgroundColor(Colors::Functional_Online.color());
    onlineIcon_->setCornerRadius(3);
    onlineIcon_->setBorder(Colors::Black_20.color(), 0.5);
    titleLabel_ = new CustomLabel(content);
    titleLabel_->setTextFont(appFont(14));
    titleLabel_->setTextColor(Colors::Black_90.color());
    titleLabel_->setMaximumNumberOfLines(1);
    titleLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    controllingCountView_ = new Ruvane::View(content);
    controllingCountView_->setLayerBackgroundColor(QColor(Qt::transparent));
    controllingCountView_->setCornerRadius(5);
    controllingCountView_->setBorder(Colors::Brand_Brand1.color(), 1);
    badgeImage_ = new Ruvane::ImageView(assetImage("icon_device_controlling_count_blue"), controllingCountView_);
    controllingCountLabel_ = new MyLabel(controllingCountView_);
    controllingCountLabel_->setTextFont(appFont(11));
    controllingCountLabel_->setTextColor(Colors::Brand_Brand1.color());
    controllingCountLabel_->setAlignment(Qt::AlignCenter);
    controllingCountLabel_->setStringValue("0");
    controllingCountView_->hide();
}

void SwitchDeviceItemTableCell::updateUI() {
    // A missing model takes a section kind, which ends in the default branch and gives a blank
    // row.
    const auto kind = cellModel ? cellModel->category : SwitchDeviceItemRootType::remoteDevice;
    // Rows are reused for other items: every look starts from the rest state.
    iconImageView_->setAlphaValue(1.0);
    titleLabel_->setAlphaValue(1.0);
    onlineIcon_->hide();
    switch (kind) {
    case SwitchDeviceItemRootType::allDevice:
        iconImageView_->setImage(assetImage(QString::fromStdString(switchDeviceItemIcon(kind))));
        titleLabel_->setStringValue(QString::fromStdString(switchDeviceItemTitle(kind)));
        onlineIcon_->hide();
        controllingCountView_->hide();
        break;
    case SwitchDeviceItemRootType::oneDevice: {
        const auto& device = cellModel->device;
        titleLabel_->setStringValue(device ? QString::fromStdString(device->alias) : QString());
        // A device that is missing or in any status but connected counts as offline: no dot, and a
        // dimmed icon and title.
        const bool online = device && device->status.wrappedValue == DeviceStatus::connected;
        onlineIcon_->setVisible(online);
        iconImageView_->setAlphaValue(online ? 1.0 : 0.6);
        titleLabel_->setAlphaValue(online ? 1.0 : 0.7);
        iconImageView_->setImage(assetImage(platformIcon(device ? device->platform : 1)));
        const size_t controllers = device ? device->participantsInfo.size() : 0;
        // The badge is hidden for zero controllers, though its text is still set, so no number
        // from an earlier item remains.
        controllingCountView_->setVisible(controllers > 0);
        controllingCountLabel_->setStringValue(QString::number(controllers));
        break;
    }
    // Section kinds have no look as a row. The dot needs no change here because it was hidden
    // before the switch.
    default:
        iconImageView_->setImage(QPixmap());
        titleLabel_->setStringValue(QString());
        controllingCountView_->hide();
        break;
    }
    // Needed even when the size is unchanged, because a badge that appears, disappears or gets a
    // longer number changes the title's width.
    layoutRow();
}

void SwitchDeviceItemTableCell::resizeEvent(QResizeEvent* event) {
    CustomOutlineCellView::resizeEvent(event);
    layoutRow();
}

void SwitchDeviceItemTableCell::layoutRow() {
    const QWidget* content = contentView();
    const int h = content->height();
    iconImageView_->setGeometry(35, (h - 20) / 2, 20, 20);
    // The dot is 6 wide and ends 8 before the icon, so it starts at 21.
    onlineIcon_->setGeometry(35 - 8 - 6, (h - 6) / 2, 6, 6);
    int right = content->width() - 8;
    // Asks isHidden and not isVisible: a child is not visible until its parents are shown, so a
    // row laid out before that would leave no room for its badge.
    if (!controllingCountView_->isHidden()) {
        const int labelWidth = QFontMetrics(appFont(11)).horizontalAdvance(controllingCountLabel_->stringValue()) + 2;
        // Left padding, image, gap, label and right padding. A label 9 wide gives a badge of 31;
        // in a content width of 200 it starts at 161, and the title runs from 63 to 153.
        const int badgeWidth = 5 + 10 + 2 + labelWidth + 5;
        controllingCountView_->setGeometry(right - badgeWidth, (h - 16) / 2, badgeWidth, 16);
        badgeImage_->setGeometry(5, 3, 10, 10);
        controllingCountLabel_->setGeometry(17, 0, labelWidth, 16);
        right = controllingCountView_->x() - 8;
    }
    const int left = 35 + 20 + 8;
    // The title takes the rest, and the max keeps its width from going negative in a narrow row.
    titleLabel_->setGeometry(left, (h - 22) / 2, std::max(0, right - left), 22);
}
