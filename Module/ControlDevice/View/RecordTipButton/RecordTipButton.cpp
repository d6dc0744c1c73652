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
        setIconName({});
        return;
    case RecordTipType::network:
        setIconName("control_record_tip_network");
        return;
    case RecordTipType::lagByFrameInterval:
    case RecordTipType::lagByFrameItem:
        setIconName("control_record_tip_lag");
        return;
    }
}

void RecordTipButton::setIconName(const std::string& name) {
    icon_->setImage(name.empty() ? QPixmap() : assetImage(QString::fromStdString(name)));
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
