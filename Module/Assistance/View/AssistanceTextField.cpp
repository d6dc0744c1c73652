#include "Module/Assistance/View/AssistanceTextField.h"

#include "Module/Assistance/View/AssistanceTextFiledCell.h"
#include "Resources/ColorAssets.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

AssistanceTextField::AssistanceTextField(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setMouseTracking(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, Colors::Black_85.color());
    setPalette(colours);
}

bool AssistanceTextField::drawsRoundedOutline(QSizeF size, double radius) {
    return size.width() >= 2 * radius && size.height() >= 2 * radius;
}

Qt::CursorShape AssistanceTextField::cursorAt(QPoint point) const {
    for (const auto& frame : buttonFrames)
        if (frame.contains(point))
            return Qt::ArrowCursor;
    return Qt::IBeamCursor;
}

void AssistanceTextField::resetCursorRects() {
    setCursor(cursorAt(mapFromGlobal(QCursor::pos())));
}

void AssistanceTextField::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        if (drawsRoundedOutline(outline.size(), cornerRadius))
            path.addRoundedRect(outline, cornerRadius, cornerRadius);
        else
            path.addRect(outline);
        painter.fillPath(path, Colors::White.color());
        painter.setPen(QPen(QColor(0xE2, 0xE2, 0xE2), 1));
        painter.drawPath(path);
        if (hasFocus()) {
            QColor ring = palette().color(QPalette::Highlight);
            ring.setAlphaF(0.5);
            painter.setPen(QPen(ring, 2));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
        }
    }
    QLineEdit::paintEvent(event);
}

namespace {

bool isPlainEscape(const QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

// Escape stays in the field, as the page's key monitor passes it on: ending the editing would leave the page with
// no focus at all, and the keys typed next would go nowhere.
bool AssistanceTextField::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && isPlainEscape(event)) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void AssistanceTextField::keyPressEvent(QKeyEvent* event) {
    if (isPlainEscape(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void AssistanceTextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (becomeFirstResponderBlock)
        becomeFirstResponderBlock();
}

void AssistanceTextField::mouseMoveEvent(QMouseEvent* event) {
    setCursor(cursorAt(event->position().toPoint()));
    QLineEdit::mouseMoveEvent(event);
}

void AssistanceTextField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    applyTextRect();
}

void AssistanceTextField::applyTextRect() {
    const double natural = QFontMetrics(font()).height() + 2;
    const auto text = AssistanceTextFiledCell::limitedTextRect({0, 0, double(width()), double(height())}, natural);
    const int right = std::max(0, width() - int(text.maxX()));
    setTextMargins(int(text.x), 0, right, 0);
}

void AssistanceTextField::inputMethodEvent(QInputMethodEvent* event) {
    QLineEdit::inputMethodEvent(event);
    const bool composing = !event->preeditString().isEmpty();
    if (composing == composing_)
        return;
    composing_ = composing;
    if (composingChanged)
        composingChanged();
}
