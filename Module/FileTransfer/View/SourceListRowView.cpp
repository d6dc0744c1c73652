/*
 * Draws a rounded outline around a table row while its menu is open, and nothing otherwise. The
 * selection changes the outline's colour and inset, both worked out at paint time from the two
 * flags.
 */
#include "Module/FileTransfer/View/SourceListRowView.h"

#include <QPainter>
#include <QPainterPath>

SourceListRowView::SourceListRowView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SourceListRowView::setShowingMenu(bool showing) {
    if (isShowingMenu_ == showing)
        return;
    isShowingMenu_ = showing;
    update();
}

void SourceListRowView::setSelected(bool selected) {
    if (isSelected_ == selected)
        return;
    isSelected_ = selected;
    // Selection alone has nothing to draw, so without an open menu only the flag changes.
    if (isShowingMenu_)
        update();
}

// Bounds of 200 by 24 at the origin give a 180 by 22 outline at (10, 1), or a 176 by 20 one at
// (12, 2) when selected.
QRectF SourceListRowView::outlineRect(const QRectF& bounds, bool selected) {
    const double dx = selected ? 12 : 10;
    const double dy = selected ? 2 : 1;
    return bounds.adjusted(dx, dy, -dx, -dy);
}

void SourceListRowView::paintEvent(QPaintEvent*) {
    if (!isShowingMenu_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // White stands out where a selected row would be filled with the highlight colour.
    QPen pen(isSelected_ ? QColor(Qt::white) : palette().color(QPalette::Highlight), 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outlineRect(QRectF(rect()), isSelected_), 2, 2);
}
