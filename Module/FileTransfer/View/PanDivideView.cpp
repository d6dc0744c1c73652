/*
 * Turns mouse input on the strip into pan reports and passes pointer entry and exit to the
 * delegate. A left press only records an anchor; the first move reports began, later moves report
 * changed, and the release or the hiding of the strip closes the drag. The handler gets the stored
 * gesture by reference, so a translation it resets carries over to the next report.
 */
#include "Module/FileTransfer/View/PanDivideView.h"

#include <QMouseEvent>

// With the pointer at y 300, setTranslation(0) puts the anchor at 300, and a move up to 290 then
// reports 10. Setting 5 instead puts it at 305, and the same move reports 15.
void PanDivideView::PanGesture::setTranslation(double translation) {
    // Later movement counts from where the pointer is now.
    anchorY_ = location_.y() + translation;
    translation_ = translation;
}

PanDivideView::PanDivideView(QWidget* parent) : BaseView(parent) {
    setObjectName("panDivider");
    setLayerBackgroundColor(QColor(Qt::transparent));
}

void PanDivideView::setDelegate(FileTransferStatusTrackingProtocol* delegate) {
    delegate_ = delegate;
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    // Remembers that the delegate was a QObject, so that delegate() can tell one destroyed since
    // from one that never was a QObject and has no weak pointer.
    delegateIsObject_ = delegateObject_ != nullptr;
}

FileTransferStatusTrackingProtocol* PanDivideView::delegate() const {
    if (delegateIsObject_ && !delegateObject_)
        return nullptr;
    return delegate_;
}

void PanDivideView::enterEvent(QEnterEvent* event) {
    BaseView::enterEvent(event);
    if (auto* tracking = delegate())
        tracking->enterStatusListView();
}

void PanDivideView::leaveEvent(QEvent* event) {
    BaseView::leaveEvent(event);
    if (auto* tracking = delegate())
        tracking->exitStatusListView();
}

void PanDivideView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    dragging_ = false;
    gesture_ = PanGesture();
    // Window coordinates keep the measure steady even when the handler moves this strip under the
    // pointer.
    gesture_.location_ = mapTo(window(), event->position());
    gesture_.anchorY_ = gesture_.location_.y();
}

void PanDivideView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!pressed_)
        return;
    // A press and release without a move in between therefore reports nothing.
    report(dragging_ ? PanState::changed : PanState::began, mapTo(window(), event->position()));
    dragging_ = true;
}

void PanDivideView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!pressed_ || event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    // The flag is cleared before the report, so a handler that hides the strip does not also set
    // off a cancelled report from hideEvent.
    if (std::exchange(dragging_, false))
        report(PanState::ended, mapTo(window(), event->position()));
}

void PanDivideView::hideEvent(QHideEvent* event) {
    BaseView::hideEvent(event);
    pressed_ = false;
    // A hidden strip may get no release, so the drag is closed here at the last known position.
    if (std::exchange(dragging_, false))
        report(PanState::cancelled, gesture_.location_);
}

void PanDivideView::report(PanState state, QPointF windowPoint) {
    gesture_.state_ = state;
    gesture_.location_ = windowPoint;
    // Window y grows downward; the translation grows upward.
    gesture_.translation_ = gesture_.anchorY_ - windowPoint.y();
    if (handlePanGesture)
        handlePanGesture(gesture_);
}
