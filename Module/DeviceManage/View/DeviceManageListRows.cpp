#include "Module/DeviceManage/View/DeviceManageListRows.h"

#include "Common/UI/CustomLabel.h"
#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Module/DeviceManage/DeviceManageProtocol.h"
#include "Module/DeviceManage/Model/DeviceManageListCellModel.h"
#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

MyLabel* headerLabel(QWidget* parent, const char* colour) {
    auto* label = new MyLabel(parent);
    label->setTextFont(appFont(12));
    label->setTextColor(ColorAsset::named(colour).color());
    return label;
}

} // namespace

DeviceManageListHeader::DeviceManageListHeader(QWidget* parent) : BaseView(parent) {
    title_ = headerLabel(this, "color-device-manage-list-header-title");
    title_->setStringValue(QString::fromStdString(Localizable::computer()));
    count_ = headerLabel(this, "color-device-manage-list-header-count");
    count_->setStringValue("0");
}

void DeviceManageListHeader::update(const DeviceManageListCellModel& model) {
    using Type = DeviceManageListCellModel::DeviceListType;
    const std::string title = model.deviceType == Type::pc       ? Localizable::computer()
                              : model.deviceType == Type::mobile ? Localizable::mobileDevice()
                                                                 : Localizable::tv();
    title_->setStringValue(QString::fromStdString(title));
    count_->setStringValue(QString::number(model.headerCount()));
    const QFontMetrics font(appFont(12));
    const int titleWidth = font.horizontalAdvance(title_->stringValue()) + 2;
    title_->setGeometry(20, 8, titleWidth, 17);
    count_->setGeometry(20 + titleWidth + 4, 8, font.horizontalAdvance(count_->stringValue()) + 2, 17);
}

namespace {

// The "this device" tag: a fill running from its top colour down to its bottom one, under its border.
class LocalDeviceTag final : public BaseView {
public:
    using BaseView::BaseView;

protected:
    void draw(QPainter& painter) override {
        QLinearGradient fill(QPointF(0, 0), QPointF(0, height()));
        fill.setColorAt(0, Colors::color_device_manage_local_liner_top.color());
        fill.setColorAt(1, Colors::color_device_manage_local_liner_bottom.color());
        painter.fillRect(rect(), fill);
    }
};

} // namespace

DeviceManageListCell::DeviceManageListCell(QWidget* parent) : BaseView(parent) {
    setObjectName("deviceManageRow");
    background_ = new BaseView(this);
    background_->setCornerRadius(4);
    background_->setAttribute(Qt::WA_TransparentForMouseEvents);
    platformIcon_ = new Ruvane::ImageView(assetImage("device_manage_window_offline"), this);
    platformIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    currentDeviceView_ = new LocalDeviceTag(this);
    currentDeviceView_->setCornerRadius(3);
    currentDeviceView_->setBorder(Colors::color_device_manage_local_bg.color(), 1);
    currentDeviceView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    currentDeviceTitle_ = new CustomLabel(currentDeviceView_);
    currentDeviceTitle_->setTextFont(appFont(10, QFont::Medium));
    currentDeviceTitle_->setTextColor(Colors::color_device_manage_local_bg.color());
    currentDeviceTitle_->setAlignment(Qt::AlignCenter);
    currentDeviceTitle_->setMaximumNumberOfLines(1);
    currentDeviceTitle_->setLineBreakMode(Ruvane::LineBreakMode::clipping);
    currentDeviceTitle_->setStringValue(QString::fromStdString(Localizable::DeviceManage::localDevice()));
    deviceName_ = new CustomLabel(this);
    deviceName_->setTextFont(appFont(13));
    deviceName_->setTextColor(Colors::color_device_manage_title.color());
    deviceName_->setMaximumNumberOfLines(1);
    // Shortened in the middle by the row itself.
    deviceName_->setLineBreakMode(Ruvane::LineBreakMode::clipping);
    deviceName_->setAttribute(Qt::WA_TransparentForMouseEvents);
    deviceName_->setStringValue(QString::fromStdString(Localizable::Home::Computer::info()));
    setFill(fill_);
}

void DeviceManageListCell::update(const std::shared_ptr<DeviceManageListCellModel>& model) {
    cellModel_ = model;
    const auto device = model ? model->deviceData : nullptr;
    fullName_ = QString::fromStdString(device ? device->alias : "");
    currentDeviceView_->setVisible(device && device->isCurrent);
    const bool online = device && device->status.wrappedValue == DeviceStatus::connected;
    platformImageName_ =
        QString::fromStdString(DeviceManageListCellModel::platformImage(online, device ? device->platform : 0));
    platformIcon_->setImage(assetImage(platformImageName_));
    setFill(isSelected() ? "color-device-manage-list-item-bg-click" : "color-device-manage-list-item-bg-normal");
    layoutSubviews();
}

bool DeviceManageListCell::isSelected() const {
    auto model = cellModel_.lock();
    return model && model->isSelected();
}

void DeviceManageListCell::setFill(const char* asset) {
    fill_ = asset;
    background_->setLayerBackgroundColor(ColorAsset::named(asset).color());
}

void DeviceManageListCell::layoutSubviews() {
    background_->setGeometry(8, 0, std::max(0, width() - 16), height());
    platformIcon_->setGeometry(20, height() / 2 - 10, 20, 20);
    const QFontMetrics tagFont(appFont(10, QFont::Medium));
    const int tagWidth = tagFont.horizontalAdvance(currentDeviceTitle_->stringValue()) + 2 + 8;
    currentDeviceView_->setGeometry(width() - 20 - tagWidth, height() / 2 - 8, tagWidth, 16);
    currentDeviceTitle_->setGeometry(4, 0, tagWidth - 8, 16);
    const int nameLeft = 20 + 20 + 8;
    const int nameRight = currentDeviceView_->isVisible() ? currentDeviceView_->x() - 8 : width() - 12;
    const int nameWidth = std::max(0, nameRight - nameLeft);
    // Long names lose their middle, so both ends stay readable.
    deviceName_->setStringValue(QFontMetrics(appFont(13)).elidedText(fullName_, Qt::ElideMiddle, nameWidth));
    deviceName_->setGeometry(nameLeft, height() / 2 - 10, nameWidth, 20);
}

void DeviceManageListCell::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (cellModel_.lock() && !isSelected())
        setFill("color-device-manage-list-item-bg-hover");
}

void DeviceManageListCell::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (cellModel_.lock() && !isSelected())
        setFill("color-device-manage-list-item-bg-normal");
}

void DeviceManageListCell::mousePressEvent(QMouseEvent* event) {
    event->accept();
    auto model = cellModel_.lock();
    if (!model)
        return;
    if (auto list = model->delegate.lock())
        if (auto page = list->delegate.lock(); page && model->deviceData)
            page->selectDevice(model->deviceData);
    if (!isSelected())
        setFill("color-device-manage-list-item-bg-click");
}

void DeviceManageListCell::mouseReleaseEvent(QMouseEvent* event) {
    if (!cellModel_.lock() || isSelected())
        return;
    const bool inside = background_->geometry().contains(event->position().toPoint());
    setFill(inside ? "color-device-manage-list-item-bg-hover" : "color-device-manage-list-item-bg-normal");
}
