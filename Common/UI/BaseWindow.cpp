#include "Common/UI/BaseWindow.h"

#include "Common/Tools/WindowPlacementQt.h"
#include "Platform/Clock.h"
#include "Ruvane/GeometryQt.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>

namespace {

double primaryScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

Qt::WindowFlags flagsFor(unsigned style) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (style & BaseWindow::titled)
        flags |= Qt::WindowTitleHint;
    if (style & BaseWindow::closable)
        flags |= Qt::WindowCloseButtonHint;
    if (style & BaseWindow::miniaturizable)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & BaseWindow::resizable)
        flags |= Qt::WindowMaximizeButtonHint;
    if (!(style & BaseWindow::titled))
        flags |= Qt::FramelessWindowHint;
    return flags;
}

} // namespace

BaseWindow::BaseWindow() : BaseWindow(Ruvane::Rect(0, 0, 400, 400), kDefaultStyle) {}

BaseWindow::BaseWindow(const Ruvane::Rect& contentRect, unsigned styleMask) : QWidget(nullptr), styleMask_(styleMask) {
    setWindowFlags(flagsFor(styleMask));
    setContentRect(contentRect);
    setExcludedFromWindowsMenu(true);
}

Ruvane::Rect BaseWindow::contentRect() const {
    return Ruvane::fromQt(QRectF(geometry()), primaryScreenHeight());
}

void BaseWindow::setContentRect(const Ruvane::Rect& rect) {
    const QRect pixels = Ruvane::toPixels(Ruvane::toQt(rect, primaryScreenHeight()));
    if (!isResizable())
        setFixedSize(pixels.size());
    setGeometry(pixels);
}

void BaseWindow::setContentSize(const Ruvane::Size& size) {
    Ruvane::Rect rect = contentRect();
    // Keeps the top edge where it is, as windows grow downwards on screen.
    rect.y += rect.height - size.height;
    rect.width = size.width;
    rect.height = size.height;
    setContentRect(rect);
}

double BaseWindow::minimizedTime() {
    if (!minimizedTime_)
        minimizedTime_ = Clock::current().wallTime();
    return *minimizedTime_;
}

double BaseWindow::activeTime() {
    if (!activeTime_)
        activeTime_ = Clock::current().wallTime();
    return *activeTime_;
}

void BaseWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous() && !(windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized)))
        keepFramedOnScreen(*this);
}

void BaseWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && delegate_)
        delegate_->windowWillClose(*this);
}

void BaseWindow::mousePressEvent(QMouseEvent* event) {
    if (movableByWindowBackground_ && WindowDragMove::isBackground(*this, event->position().toPoint()) &&
        drag_.press(*event)) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void BaseWindow::mouseMoveEvent(QMouseEvent* event) {
    if (drag_.move(*event, *this)) {
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void BaseWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_.release(*event)) {
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
