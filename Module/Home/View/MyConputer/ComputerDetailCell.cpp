#include "Module/Home/View/MyConputer/ComputerDetailCell.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/DeviceInfo/DeviceInfoRowLayout.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QFontMetricsF>

ComputerDetailCell::ComputerDetailCell(QWidget* parent) : BaseView(parent) {
    infoTitle_ = new CustomLabel(this);
    infoTitle_->setTextFont(appFont(13));
    infoTitle_->setTextColor(Colors::color_computer_details_item_title.color());
    infoTitle_->setMaximumNumberOfLines(1);
    infoTitle_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    infoTitle_->setStringValue(QString::fromStdString(Localizable::Home::Computer::name()));
    detailTitle_ = new CustomLabel(this);
    detailTitle_->setTextFont(appFont(13));
    detailTitle_->setTextColor(Colors::color_computer_details_item_message.color());
    detailTitle_->setMaximumNumberOfLines(0);
    detailTitle_->setLineBreakMode(Ruvane::LineBreakMode::wordWrapping);
    detailTitle_->setStringValue(QString::fromStdString(Localizable::Home::Computer::info()));
    bottomLine_ = new BaseView(this);
    QColor line = Colors::color_computer_details_item_line.color();
    line.setAlphaF(0.05f);
    bottomLine_->setLayerBackgroundColor(line);
}

void ComputerDetailCell::configure(const std::vector<std::string>& row, bool isLast) {
    bottomLine_->setVisible(!isLast);
    if (row.size() < 2)
        return;
    infoTitle_->setStringValue(QString::fromStdString(row.front()));
    detailTitle_->setStringValue(QString::fromStdString(DeviceInfoRowLayout::trimmedValue(row.back())));
    layoutSubviews();
}

double ComputerDetailCell::measure(const std::string& text, double width) {
    if (text.empty() || width <= 0)
        return 0;
    const QFontMetricsF metrics(appFont(13));
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, QString::fromStdString(text)).height();
}

void ComputerDetailCell::layoutSubviews() {
    infoTitle_->setGeometry(0, 16, 140, 18);
    const int valueWidth = std::max(0, width() - 144);
    detailTitle_->setGeometry(
        144, 16, valueWidth,
        std::max(18, int(std::ceil(measure(detailTitle_->stringValue().toStdString(), valueWidth)))));
    bottomLine_->setGeometry(0, height() - 1, width(), 1);
}
