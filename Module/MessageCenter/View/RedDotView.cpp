#include "Module/MessageCenter/View/RedDotView.h"

#include "Extension/AppFont.h"
#include "Module/MessageCenter/View/RedDotBadge.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

RedDotView::RedDotView(QWidget* parent) : QWidget(parent), label_(new QLabel(QStringLiteral("0"), this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(appFont(10));
    label_->setAlignment(Qt::AlignCenter);
    label_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    hide();
    updateFrame();
}

void RedDotView::setNumber(int number) {
    number_ = number;
    setVisible(!RedDotBadge::hidden(number));
    label_->setText(QString::fromStdString(RedDotBadge::text(number)));
    updateFrame();
}

QSize RedDotView::fitSize() const {
    const QString text = label_->text();
    const double measured = QFontMetricsF(label_->font()).horizontalAdvance(text);
    return {static_cast<int>(RedDotBadge::width(measured, static_cast<std::size_t>(text.size()))),
            static_cast<int>(RedDotBadge::kHeight)};
}

void RedDotView::updateFrame() {
    // The origin stays where the owner put it; only the size follows the text.
    resize(fitSize());
    label_->setGeometry(rect());
    update();
}

void RedDotView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0));
    const double radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
