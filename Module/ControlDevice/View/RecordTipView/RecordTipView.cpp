#include "Module/ControlDevice/View/RecordTipView/RecordTipView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/ControlDevice/View/RecordTipView/RecordTipViewCloseButton.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPointer>

namespace {

const ColorAsset& kBackground = Colors::B500;
const ColorAsset& kBorder = Colors::B000;
const ColorAsset& kText = Colors::color_control_device_record_tip_text;
constexpr int kInset = 16, kTextInset = 14, kButtonHeight = 22;

} // namespace

RecordTipView::RecordTipView(QWidget* parent)
    : BaseView(parent), borderView_(new BaseView(this)), topIcon_(new Ruvane::ImageView(this)),
      tipText_(new CustomLabel(this)), closeButton_(new RecordTipViewCloseButton(this)),
      checkboxButton_(
          new QCheckBox(QString::fromStdString(LocalizedTable::text("Control.RecordTipView.notRemind")), this)) {
    borderView_->setLayerBackgroundColor(kBackground.color());
    QColor border = kBorder.color();
    border.setAlphaF(border.alphaF() * 0.1f);
    borderView_->setBorder(border, 1);
    borderView_->setCornerRadius(8);
    QColor shadow = Colors::color_logout_shadow_color.color();
    shadow.setAlphaF(0.14f);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, 2), 8});
    topIcon_->setImage(assetImage("control_record_tip_top_rectangle"));
    tipText_->setTextFont(appFont(14, QFont::Normal));
    tipText_->setTextColor(kText.color());
    tipText_->setMaximumNumberOfLines(0);
    tipText_->setStringValue(QString::fromStdString(LocalizedTable::text("choose.tips.devicePerformanceLimitation")));
    QPointer<RecordTipView> weak(this);
    closeButton_->mouseCallBack = [weak](MouseAction action) {
        if (weak && action == MouseAction::down && weak->closeAction)
            weak->closeAction();
    };
    connect(checkboxButton_, &QCheckBox::clicked, this, [this] { notRemind(); });
}

void RecordTipView::close() {
    if (closeAction)
        closeAction();
}

void RecordTipView::notRemind() {
    if (notRemindAction)
        notRemindAction();
}

QSize RecordTipView::sizeHint() const {
    const int text = tipText_->heightForWidth(kWidth - 2 * kTextInset);
    return {kWidth, kTopOverhang + kInset + text + kInset + kButtonHeight + kInset};
}

void RecordTipView::layoutSubviews() {
    const int w = width();
    const QSize icon = topIcon_->sizeHint();
    topIcon_->setGeometry(w - 24 - icon.width(), 0, icon.width(), icon.height());
    borderView_->setGeometry(0, kTopOverhang, w, std::max(0, height() - kTopOverhang));
    const int textTop = kTopOverhang + kInset;
    const int textHeight = tipText_->heightForWidth(w - 2 * kTextInset);
    tipText_->setGeometry(kTextInset, textTop, w - 2 * kTextInset, textHeight);
    const int buttonsTop = textTop + textHeight + kInset;
    closeButton_->setGeometry(w - kInset - 60, buttonsTop, 60, kButtonHeight);
    const QSize box = checkboxButton_->sizeHint();
    checkboxButton_->setGeometry(kInset, buttonsTop + (kButtonHeight - box.height()) / 2, box.width(), box.height());
    topIcon_->raise();
}

void RecordTipView::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (enterButton)
        enterButton();
}

void RecordTipView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (exitButton)
        exitButton();
}

void RecordTipView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
