#include "Ruvane/Popover.h"

#include "Ruvane/ViewController.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace Ruvane {

namespace {
constexpr int kGap = 2;
}

Popover::Popover() : QWidget(nullptr) {
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
}

Popover::~Popover() {
    if (content_ && content_->isViewLoaded() && content_->view()->parentWidget() == this)
        content_->view()->setParent(nullptr);
}

void Popover::setContentViewController(std::shared_ptr<ViewController> controller) {
    if (content_ && content_->isViewLoaded() && content_->view()->parentWidget() == this)
        content_->view()->setParent(nullptr);
    content_ = std::move(controller);
    if (!content_)
        return;
    QWidget* view = content_->view();
    if (contentSize_.isEmpty())
        contentSize_ = view->size();
    view->setParent(this);
    view->setGeometry(QRect(QPoint(0, 0), contentSize_));
    view->show();
}

void Popover::setContentSize(QSize size) {
    contentSize_ = size;
    resize(size);
    if (content_)
        content_->view()->setGeometry(QRect(QPoint(0, 0), size));
}

QRect Popover::placement(const QRect& anchor, QSize size, PopoverEdge edge) {
    const QPoint c(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2);
    switch (edge) {
    case PopoverEdge::below:
        return {QPoint(c.x() - size.width() / 2, anchor.bottom() + 1 + kGap), size};
    case PopoverEdge::above:
        return {QPoint(c.x() - size.width() / 2, anchor.top() - kGap - size.height()), size};
    case PopoverEdge::minX:
        return {QPoint(anchor.left() - kGap - size.width(), c.y() - size.height() / 2), size};
    case PopoverEdge::maxX:
        return {QPoint(anchor.right() + 1 + kGap, c.y() - size.height() / 2), size};
    }
    return {anchor.topLeft(), size};
}

QRect Popover::placement(const QRect& anchor, QSize size, PopoverEdge edge, const QRect& screen) {
    QRect placed = placement(anchor, size, edge);
    if (!screen.isValid())
        return placed;
    // Slid along its side of the anchor, never off the screen.
    placed.moveLeft(
        std::clamp(placed.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    placed.moveTop(std::clamp(placed.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return placed;
}

void Popover::show(const QRect& rect, QWidget* view, PopoverEdge edge) {
    if (!view)
        return;
    const QRect anchor(view->mapToGlobal(rect.topLeft()), rect.size());
    if (willShow)
        willShow();
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = view->screen();
    setGeometry(placement(anchor, contentSize_, edge, screen ? screen->availableGeometry() : QRect()));
    if (content_)
        content_->view()->setGeometry(QRect(QPoint(0, 0), contentSize_));
    QWidget::show();
    if (didShow)
        didShow();
}

void Popover::performClose() {
    if (!isVisible())
        return;
    close();
}

void Popover::closePopover() {
    forced_ = true;
    close();
    forced_ = false;
}

void Popover::closeEvent(QCloseEvent* event) {
    if (!forced_ && shouldClose && !shouldClose()) {
        event->ignore();
        return;
    }
    if (willClose)
        willClose();
    QWidget::closeEvent(event);
    event->accept();
    hide();
    if (didClose)
        didClose();
}

} // namespace Ruvane
