#include "Module/DeviceList/View/DeviceListCell.h"

#include "Common/UI/BaseView.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QFontMetrics>

namespace {

Ruvane::MacButton* smallButton(QWidget* parent, const QString& images, const std::string& tooltip,
                               const char* objectName) {
    using State = Ruvane::MacButton::State;
    auto* button = new Ruvane::MacButton(parent);
    button->setObjectName(objectName);
    button->setImage(assetImage(images + "_N"), State::normal, Ruvane::ImagePosition::imageOnly);
    button->setImage(assetImage(images + "_H"), State::hover, Ruvane::ImagePosition::imageOnly);
    button->setImage(assetImage(images + "_P"), State::active, Ruvane::ImagePosition::imageOnly);
    if (!tooltip.empty())
        button->setToolTip(QString::fromStdString(tooltip));
    return button;
}

} // namespace

DeviceListCell::DeviceListCell(QWidget* parent) : CustomOutlineCellView(parent) {
    normalBackgroundColor = QColor(Qt::transparent);
    hoverBackgroundColor = QColor(Qt::transparent);
    selectBackgroundColor = QColor(Qt::transparent);
    contentBgView_ = new BaseView(contentView());
    contentBgView_->setCornerRadius(5);
    contentBgView_->setBorder(Colors::Black_6.color(), 1);
    contentBgView_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    iconImageView_ = new Ruvane::ImageView(contentBgView_);
    nameLabel_ = new CustomLabel(contentBgView_);
    nameLabel_->setTextFont(appFont(14));
    nameLabel_->setTextColor(Colors::Black_90.color());
    nameLabel_->setMaximumNumberOfLines(1);
    nameLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    tagBgView_ = new BaseView(contentBgView_);
    tagBgView_->setLayerBackgroundColor(Colors::Brand_Brand5_50.color());
    tagBgView_->setCornerRadius(3);
    tagLabel_ = new MyLabel(tagBgView_);
    tagLabel_->setTextFont(appFont(11));
    tagLabel_->setTextColor(Colors::Brand_Brand1.color());
    tagLabel_->setStringValue(QString::fromStdString(Localizable::FileTrans::local()));
    tagBgView_->hide();
    arrowButton_ = smallButton(contentBgView_, "icon_arrow_right_24", {}, "deviceRowArrow");
    arrowButton_->hide();
    settingButton_ =
        smallButton(contentBgView_, "icon_device_list_setting", Localizable::Tooltip::setting(), "deviceRowSetting");
    settingButton_->hide();
    detailButton_ = smallButton(contentBgView_, "icon_device_list_detail", Localizable::Tooltip::Device::detail(),
                                "deviceRowDetail");
    const auto fire = [this](const Click* click) {
        if (cellModel && *click)
            (*click)(cellModel);
    };
    detailButton_->addTarget(this, [fire, this](Ruvane::MacButton&) { fire(&clickDetailButton); });
    arrowButton_->addTarget(this, [fire, this](Ruvane::MacButton&) { fire(&clickArrowButton); });
    settingButton_->addTarget(this, [fire, this](Ruvane::MacButton&) { fire(&clickSettingButton); });
    paintBox("Black_2");
}

QString DeviceListCell::platformIcon(int64_t platform) {
    switch (platform) {
    case 2:
        return "icon_device_android_32_on";
    case 3:
        return "icon_device_ios_32_on";
    case 4:
        return "icon_device_macos_32_on";
    case 5:
        return "icon_device_tv_32_on";
    default:
        return "icon_device_win_32_on";
    }
}

bool DeviceListCell::showsArrow(int64_t platform) {
    return platform < 2 || platform > 5;
}

void DeviceListCell::configure(const std::shared_ptr<DeviceListCellModel>& model) {
    cellModel = model;
    if (!model || !model->deviceData)
        return;
    const DeviceModel& device = *model->deviceData;
    settingButton_->hide();
    arrowButton_->hide();
    tagBgView_->hide();
    iconImageView_->setImage(assetImage(platformIcon(device.platform)));
    arrowButton_->setVisible(showsArrow(device.platform));
    if (device.isCurrent) {
        tagBgView_->show();
        settingButton_->show();
    }
    nameLabel_->setStringValue(QString::fromStdString(device.alias));
    // Every row has the same icon buttons: each says the device it acts on; the arrow goes to the device.
    const QString alias = QString::fromStdString(device.alias);
    arrowButton_->setAccessibleName(alias);
    settingButton_->setAccessibleName(
        QStringLiteral("%1, %2").arg(QString::fromStdString(Localizable::Tooltip::setting()), alias));
    detailButton_->setAccessibleName(
        QStringLiteral("%1, %2").arg(QString::fromStdString(Localizable::Tooltip::Device::detail()), alias));
    layoutRow();
}

void DeviceListCell::paintBox(const char* color) {
    contentBgView_->setLayerBackgroundColor(ColorAsset::named(color).color());
}

void DeviceListCell::applyHoverBackgroundColor() {
    CustomOutlineCellView::applyHoverBackgroundColor();
    // A Mac's row keeps its look under the pointer.
    if (!(cellModel && cellModel->deviceData && cellModel->deviceData->platform == 4))
        paintBox("Black_3");
}

void DeviceListCell::applyNormalBackgroundColor() {
    CustomOutlineCellView::applyNormalBackgroundColor();
    paintBox("Black_2");
}

void DeviceListCell::applyPressedBackgroundColor() {
    CustomOutlineCellView::applyPressedBackgroundColor();
    if (!(cellModel && cellModel->deviceData && cellModel->deviceData->platform == 4))
        paintBox("Black_6");
}

void DeviceListCell::applySelectBackgroundColor() {
    CustomOutlineCellView::applySelectBackgroundColor();
    paintBox("Black_2");
}

void DeviceListCell::resizeEvent(QResizeEvent* event) {
    CustomOutlineCellView::resizeEvent(event);
    layoutRow();
}

void DeviceListCell::layoutRow() {
    const QWidget* content = contentView();
    const int w = content->width();
    contentBgView_->setGeometry(0, 0, w, 56);
    const int mid = 28;
    iconImageView_->setGeometry(16, mid - 16, 32, 32);
    const int nameLeft = 16 + 32 + 6;
    const int tagWidth =
        !tagBgView_->isHidden() ? 6 + QFontMetrics(appFont(11)).horizontalAdvance(tagLabel_->stringValue()) + 3 + 2 : 0;
    const int nameRoom = std::max(0, w - 108 - nameLeft);
    // Measured as the label draws it: right-to-left and mixed names with emoji included.
    const int nameWidth = std::min(nameRoom, nameLabel_->sizeHint().width());
    nameLabel_->setGeometry(nameLeft, mid - 11, nameWidth, 22);
    // The tag is as tall as its label's text, which it holds flush at the top and bottom.
    const int tagLabelWidth = std::max(0, tagWidth - 9);
    const int tagHeight = tagLabel_->heightForWidth(tagLabelWidth);
    tagBgView_->setGeometry(nameLeft + nameWidth + 4, mid - tagHeight / 2, tagWidth, tagHeight);
    tagLabel_->setGeometry(6, 0, tagLabelWidth, tagHeight);
    arrowButton_->setGeometry(w - 12 - 24, mid - 12, 24, 24);
    settingButton_->setGeometry(w - 12 - 24, mid - 12, 24, 24);
    detailButton_->setGeometry(w - 44 - 24, mid - 12, 24, 24);
}
