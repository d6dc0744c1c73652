#include "Module/ControlDevice/View/RecordTipButton/RecordTipButton.h"

#include "Resources/AssetImage.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>

RecordTipButton::RecordTipButton(QWidget* parent) : BaseView(parent), icon_(new Ruvane::ImageView(this)) {
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void RecordTipButton::setTipType(RecordTipType type) {
    switch (type) {
    case RecordTipType::normal:
        icon_->setImage(QPixmap());
        break;
    case RecordTipType::network:
        icon_->setImage(assetImage("control_record_tip_network"));
        break;
    case RecordTipType::lagByFrameInterval:
    case RecordTipType::lagByFrameItem:
        icon_->setImage(assetImage("control_record_tip_lag"));
        break;
    }
    layoutSubviews();
}

void RecordTipButton::layoutSubviews() {
    const QSize size = icon_->image().isNull() ? QSize() : icon_->sizeHint();
    icon_->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}

void RecordTipButton::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (enterButton)
        enterButton();
}

void RecordTipButton::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (exitButton)
        exitButton();
}

void RecordTipButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (showAction)
        showAction();
}

void RecordTipButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
