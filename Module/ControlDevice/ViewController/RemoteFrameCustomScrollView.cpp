/*
 * Builds a scroll area whose bars appear only when its content outgrows the viewport; the content
 * is never resized to fit.
 */
#include "Module/ControlDevice/ViewController/RemoteFrameCustomScrollView.h"

#include "Resources/ColorAssets.h"

#include <QScrollBar>

RemoteFrameCustomScrollView::RemoteFrameCustomScrollView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // Covers the viewport and its children; the scroll bars lie outside it and stay clickable.
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // HexArgb keeps the colour's alpha.
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; } QScrollBar { background: %1; }")
                      .arg(Colors::B200.color().name(QColor::HexArgb)));
}
