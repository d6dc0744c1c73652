#include "Module/ControlDevice/View/Unlock/UnlockProgressBar.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"

#include <QMouseEvent>

namespace {

QColor normalColor() {
    QColor color = hexColor(u"#626269");
    color.setAlphaF(0.95f);
    return color;
}

QColor clickColor() {
    QColor color = hexColor(u"#31353C");
    color.setAlphaF(0.95f);
    return color;
}

} // namespace

UnlockProgressBar::UnlockProgressBar(QWidget* parent)
    : BaseView(parent), hintImage_(new Ruvane::ImageView(this)), titleLabel_(new CustomLabel(this)) {
    QColor border(Qt::white);
    border.setAlphaF(0.8f);
    setBorder(border, 2);
    setLayerBackgroundColor(normalColor());
    setCornerRadius(10);
    layer().masksToBounds = true;
    titleLabel_->setTextFont(appFont(14, QFont::Normal));
    titleLabel_->setTextColor(Qt::white);
    titleLabel_->setMaximumNumberOfLines(1);
    titleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    hintImage_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setMode(true);
    hide();
}

void UnlockProgressBar::setMode(bool passwordHint) {
    showPasswordHint = passwordHint;
    titleLabel_->setStringValue(
        QString::fromStdString(LocalizedTable::text(passwordHint ? "Unlock.computer" : "Unlock.touchID")));
    hintImage_->setImage(assetImage(passwordHint ? "control_icon_lock" : "control_icon_finger"));
    updateGeometry();
    layoutSubviews();
}

QSize UnlockProgressBar::sizeHint() const {
    return {16 + 24 + 8 + titleLabel_->sizeHint().width() + 28, 48};
}

void UnlockProgressBar::layoutSubviews() {
    const int h = height();
    hintImage_->setGeometry(16, (h - 24) / 2, 24, 24);
    const QSize label = titleLabel_->sizeHint();
    titleLabel_->setGeometry(48, (h - label.height()) / 2, std::max(0, width() - 48 - 28), label.height());
}

void UnlockProgressBar::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    setLayerBackgroundColor(hexColor(u"#8A8D91"));
}

void UnlockProgressBar::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    setLayerBackgroundColor(normalColor());
}

void UnlockProgressBar::mousePressEvent(QMouseEvent* event) {
    event->accept();
    setLayerBackgroundColor(clickColor());
}

void UnlockProgressBar::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (rect().contains(event->position().toPoint())) {
        setLayerBackgroundColor(hexColor(u"#8A8D91"));
        if (clickBlock)
            clickBlock();
    } else {
        setLayerBackgroundColor(normalColor());
    }
}
