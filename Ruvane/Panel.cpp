#include "Ruvane/Panel.h"

#include "Ruvane/ViewController.h"

#include <QApplication>

namespace Ruvane {

Panel::Panel() : View(nullptr) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Panel::releaseFocus() {
    // The window's focus chain must not keep pointing into a panel that leaves it.
    if (QWidget* focused = QApplication::focusWidget(); focused && (focused == this || isAncestorOf(focused)))
        focused->clearFocus();
    clearFocus();
}

Panel::~Panel() {
    releaseFocus();
    // The content view belongs to its controller, which may outlive the panel.
    if (content_ && content_->isViewLoaded() && content_->view()->parentWidget() == this)
        content_->view()->setParent(nullptr);
}

void Panel::setContentViewController(std::shared_ptr<ViewController> controller) {
    if (content_ && content_->isViewLoaded() && content_->view()->parentWidget() == this)
        content_->view()->setParent(nullptr);
    content_ = std::move(controller);
    if (content_) {
        QWidget* view = content_->view();
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
    }
}

void Panel::setFrame(const QRect& frame, bool display) {
    setGeometry(frame);
    if (content_)
        content_->view()->setGeometry(QRect(QPoint(0, 0), frame.size()));
    if (display)
        update();
}

void Panel::setFrameOrigin(const QPoint& origin) {
    move(origin);
}

void Panel::addToWindow(QWidget* window) {
    if (!window)
        return;
    const QRect frame = geometry();
    window_ = window;
    setParent(window);
    setGeometry(frame);
    raise();
}

void Panel::removeFromWindow() {
    if (!window_)
        return;
    window_ = nullptr;
    releaseFocus();
    hide();
    setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
}

void Panel::makeKeyAndOrderFront() {
    show();
    raise();
    if (!window_)
        activateWindow();
    if (canBecomeKeyWindow())
        setFocus(Qt::OtherFocusReason);
}

void Panel::close() {
    hide();
}

void Panel::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (content_ && content_->isViewLoaded())
        content_->view()->setGeometry(rect());
}

} // namespace Ruvane
