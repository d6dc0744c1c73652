#include "Module/ControlDevice/ViewController/RemoteFrameCustomScrollView.h"

#include <QScrollBar>

RemoteFrameCustomScrollView::RemoteFrameCustomScrollView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; } QScrollBar { background: #E4E8EB; }"));
}
