#include "Module/FloatingBall/View/FloatingBallView.h"

#include "Common/Log/Log.h"
#include "Common/UI/HoverTracking.h"
#include "Resources/AssetImage.h"
#include "Ruvane/ImageView.h"

#include <QEnterEvent>
#include <QMouseEvent>

using namespace FloatingBallGeometry;

FloatingBallView::FloatingBallView(QWidget* parent) : BaseView(parent), floatingBallIcon_(new Ruvane::ImageView(this)) {
    // The ball only answers the pointer while the program is active: it does not pop out over another program.
    hover_ = new HoverTracking(this, TrackingActivation::inActiveApp, [this] { reportExit(); });
    resize(kSize, kSize);
    floatingBallIcon_->setGeometry(0, 0, kSize, kSize);
    setBallImageState(0);
    updateTrackArea();
}

void FloatingBallView::setFloatingBallIsInFixAnimation(bool running) {
    inFixAnimation_ = running;
    setAttribute(Qt::WA_TransparentForMouseEvents, running);
}

void FloatingBallView::updateTrackArea() {
    // The widget's own enter and leave events cover the icon, which fills the ball.
    Log::debug("悬浮球-更新追踪区域");
}

double FloatingBallView::pageHeight() const {
    return parentWidget() ? parentWidget()->height() : 0;
}

Point FloatingBallView::origin() const {
    return {double(x()), pageHeight() - y() - height()};
}

void FloatingBallView::setOrigin(Point point) {
    setGeometry(int(std::lround(point.x)), int(std::lround(pageHeight() - point.y - kSize)), kSize, kSize);
}

Rect FloatingBallView::frameRect() const {
    const Point at = origin();
    return {at.x, at.y, double(width()), double(height())};
}

Point FloatingBallView::insideOrigin() const {
    const QWidget* content = parentWidget();
    Point at = origin();
    switch (currentDirection) {
    case FloatingBallFixDirection::top:
        at.y = content ? content->height() - kSize : -kSize;
        break;
    case FloatingBallFixDirection::left:
        at.x = 0;
        break;
    case FloatingBallFixDirection::right:
        at.x = content ? content->width() - kSize : -kSize;
        break;
    case FloatingBallFixDirection::bottom:
        at.y = 0;
        break;
    case FloatingBallFixDirection::normal:
        break;
    }
    return at;
}

void FloatingBallView::restoreFromEdge() {
    if (currentDirection != FloatingBallFixDirection::normal)
        setOrigin(insideOrigin());
    currentDirection = FloatingBallFixDirection::normal;
    floatingBallIcon_->setAlphaValue(1);
    updateTrackArea();
    setBallImageState(0);
}

void FloatingBallView::popOutFromEdge() {
    setOrigin(insideOrigin());
    currentDirection = FloatingBallFixDirection::normal;
}

void FloatingBallView::animateShowBall() {
    currentDirection = FloatingBallFixDirection::normal;
    floatingBallIcon_->setAlphaValue(1);
    setBallImageState(0);
    updateTrackArea();
}

void FloatingBallView::setBallImageState(int state) {
    imageState_ = state == 1 || state == 2 ? state : 0;
    const char* names[] = {"floating_ball_image_normal", "floating_ball_image_hover", "floating_ball_image_click"};
    floatingBallIcon_->setImage(assetImage(names[imageState_]));
}

Point FloatingBallView::pagePoint(const QMouseEvent* event) const {
    const QPointF local = event->position();
    const QPointF inPage = parentWidget() ? mapToParent(local) : local;
    return {inPage.x(), pageHeight() - inPage.y()};
}

void FloatingBallView::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (!hover_->enter())
        return;
    if (auto owner = delegate.lock())
        owner->floatingBallMouseEntered();
    if (!inFixAnimation_) {
        popOutFromEdge();
        setBallImageState(1);
    }
}

void FloatingBallView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (hover_->leave())
        reportExit();
}

void FloatingBallView::reportExit() {
    if (auto owner = delegate.lock())
        owner->floatingBallMouseExited();
    if (!inFixAnimation_)
        setBallImageState(0);
}

void FloatingBallView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!rect().contains(event->position().toPoint())) {
        userIsAction = false;
        return;
    }
    userIsAction = true;
    lastDirection = currentDirection;
    restoreFromEdge();
    setBallImageState(2);
    isHasDrag = false;
    mouseDownPoint = pagePoint(event);
}

void FloatingBallView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (!userIsAction && !rect().contains(event->position().toPoint()))
        return;
    userIsAction = true;
    const Point pointer = pagePoint(event);
    auto owner = delegate.lock();
    std::optional<DragLimits> limits;
    if (owner)
        limits = DragLimits{owner->floatingBallDragLimit(), owner->floatingBallMaxOrigin()};
    const auto step = dragStep(pointer, mouseDownPoint, origin(), limits);
    if (!step)
        return;
    mouseDownPoint = pointer;
    isHasDrag = true;
    if (owner)
        owner->moveFloatingBall(step->x, step->y);
}

void FloatingBallView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!userIsAction)
        return;
    userIsAction = false;
    auto owner = delegate.lock();
    if (rect().contains(event->position().toPoint())) {
        setBallImageState(1);
        if (owner)
            isHasDrag ? owner->noActionForFloatingBall() : owner->userMouseDownFloatingBall();
    } else if (owner) {
        owner->floatingBallMouseUpOutside();
    }
}
