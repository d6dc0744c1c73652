#include "Module/DeviceInfo/View/DeviceInfoCell.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/DeviceInfo/DeviceInfoRowLayout.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QFontMetricsF>
#include <cmath>

DeviceInfoCell::DeviceInfoCell(QWidget* parent) : BaseView(parent) {
    infoTitle_ = new CustomLabel(this);
    infoTitle_->setTextFont(appFont(13));
    infoTitle_->setTextColor(Colors::Black_90.color());
    infoTitle_->setMaximumNumberOfLines(1);
    infoTitle_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    infoTitle_->setStringValue(QString::fromStdString(Localizable::Home::Computer::name()));
    detailTitle_ = new CustomLabel(this);
    detailTitle_->setTextFont(appFont(13));
    detailTitle_->setTextColor(Colors::Black_60.color());
    detailTitle_->setAlignment(Qt::AlignRight);
    detailTitle_->setMaximumNumberOfLines(0);
    detailTitle_->setLineBreakMode(Ruvane::LineBreakMode::wordWrapping);
    detailTitle_->setStringValue(QString::fromStdString(Localizable::Home::Computer::info()));
    bottomLine_ = new BaseView(this);
    bottomLine_->setLayerBackgroundColor(Colors::Black_6.color());
}

void DeviceInfoCell::update(const DeviceInfoCellModel& model, DeviceInfoCellRowType rowType) {
    cellModel = model;
    bottomLine_->setVisible(rowType != DeviceInfoCellRowType::DeviceInfoCellRowTypeLast);
    if (!model.detailData || model.detailData->size() < 2)
        return;
    infoTitle_->setStringValue(QString::fromStdString(model.detailData->front()));
    detailTitle_->setStringValue(QString::fromStdString(DeviceInfoRowLayout::trimmedValue(model.detailData->back())));
}

double DeviceInfoCell::measureText(const std::string& text, double width) {
    if (text.empty())
        return 0;
    const QFontMetricsF metrics(appFont(13));
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, QString::fromStdString(text)).height();
}

double DeviceInfoCell::cellHeight(const std::string& text, double width) {
    return DeviceInfoRowLayout::cellHeight(text, width, &DeviceInfoCell::measureText);
}

void DeviceInfoCell::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    const int w = width();
    const int h = height();
    const QFontMetricsF metrics(appFont(13));
    const int titleWidth = std::min(110, int(std::ceil(metrics.horizontalAdvance(infoTitle_->stringValue()))) + 8);
    infoTitle_->setGeometry(10, 10, titleWidth, 20);
    const int valueLeft = 10 + titleWidth + 4;
    detailTitle_->setGeometry(valueLeft, 10, std::max(0, w - 10 - valueLeft), std::max(0, h - 20));
    bottomLine_->setGeometry(10, h - 1, std::max(0, w - 20), 1);
}
