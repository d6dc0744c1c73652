#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanTipsLabel.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/Localizable.h"

NowDeviceWakeOnLanTipsLabel::NowDeviceWakeOnLanTipsLabel(QWidget* parent) : BaseView(parent) {
    setLayerBackgroundColor(QColor(0, 0, 0, 77));
    setCornerRadius(10);
    layer().masksToBounds = true;
    label_ = new CustomLabel(this);
    label_->setEditable(false);
    label_->setBordered(false);
    label_->setTextColor(Qt::white);
    label_->setTextFont(appFont(12));
    label_->setAlignment(Qt::AlignCenter);
    label_->setMaximumNumberOfLines(1);
    label_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NowDeviceWakeOnLanTipsLabel::setText(const QString& text) {
    label_->setStringValue(text);
    setAccessibleName(text);
}

void NowDeviceWakeOnLanTipsLabel::layoutSubviews() {
    const int lineHeight = label_->fontMetrics().height();
    label_->setGeometry(8, (height() - lineHeight) / 2, std::max(0, width() - 16), lineHeight);
}
