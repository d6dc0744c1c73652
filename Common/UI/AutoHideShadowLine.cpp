#include "Common/UI/AutoHideShadowLine.h"

#include "Resources/ColorAssets.h"

#include <QAbstractScrollArea>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

AutoHideShadowLine::AutoHideShadowLine(QWidget* parent) : Ruvane::View(parent) {
    setLayerBackgroundColor(QColor(Qt::transparent));
    hide();
}

void AutoHideShadowLine::observeBoundsChanges() {
    if (!scrollView)
        return;
    QPointer<AutoHideShadowLine> self(this);
    QObject::connect(scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [self](int) {
        if (self)
            self->boundsChanged();
    });
}

void AutoHideShadowLine::boundsChanged() {
    if (!scrollView)
        return;
    // The document's visible top is the scroll position: above zero means scrolled away from the top.
    setVisible(scrollView->verticalScrollBar()->value() > 0);
}

void AutoHideShadowLine::draw(QPainter& painter) {
    QLinearGradient gradient(QPointF(0, height()), QPointF(0, 0));
    gradient.setColorAt(0, QColor(Qt::transparent));
    gradient.setColorAt(1, Colors::Black_20.color());
    painter.fillRect(rect(), gradient);
}
