#include "Module/FileTransfer/View/CustomCursorTextField.h"

#include "Module/FileTransfer/View/CustomButtonFieldCell.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CustomCursorTextField::CustomCursorTextField(QWidget* parent) : QLineEdit(parent) {
    setObjectName("filePathTextField");
    setFrame(false);
    setTextMargins(CustomButtonFieldCell::textMargins());
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The path view's white plate shows through.
    QPalette plain = palette();
    plain.setColor(QPalette::Base, Qt::transparent);
    setPalette(plain);
    setMouseTracking(true);
}

void CustomCursorTextField::resetCursorRects() {
    arrowRects_ = buttonFrames;
    setCursor(cursorShapeAt(mapFromGlobal(QCursor::pos())));
}

Qt::CursorShape CustomCursorTextField::cursorShapeAt(QPoint point) const {
    for (const auto& area : arrowRects_)
        if (area.contains(point))
            return Qt::ArrowCursor;
    return Qt::IBeamCursor;
}

void CustomCursorTextField::mouseMoveEvent(QMouseEvent* event) {
    setCursor(cursorShapeAt(event->position().toPoint()));
    QLineEdit::mouseMoveEvent(event);
}

void CustomCursorTextField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen ring(palette().color(QPalette::Highlight), 2);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    const QRectF frame = CustomButtonFieldCell::focusRingRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    path.addRoundedRect(frame, CustomButtonFieldCell::kFocusRingRadius, CustomButtonFieldCell::kFocusRingRadius);
    painter.drawPath(path);
}
