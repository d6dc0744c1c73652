#include "Common/UI/HoverTracking.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

HoverTracking::HoverTracking(QWidget* view, TrackingActivation activation, std::function<void()> exited)
    : QObject(view), view_(view), activation_(activation), exited_(std::move(exited)) {
    view->installEventFilter(this);
    if (activation == TrackingActivation::inActiveApp) {
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                end();
        });
    }
}

bool HoverTracking::isActive(const QWidget& view, TrackingActivation activation) {
    switch (activation) {
    case TrackingActivation::always:
        return true;
    case TrackingActivation::inKeyWindow:
        return view.isActiveWindow();
    case TrackingActivation::inActiveApp:
        return QApplication::activeWindow() != nullptr;
    }
    return true;
}

bool HoverTracking::isActive() const {
    return view_ && isActive(*view_, activation_);
}

bool HoverTracking::enter() {
    hovered_ = isActive();
    return hovered_;
}

bool HoverTracking::leave() {
    const bool wasHovered = hovered_;
    hovered_ = false;
    return wasHovered || isActive();
}

void HoverTracking::end() {
    if (!hovered_)
        return;
    hovered_ = false;
    if (exited_)
        exited_();
}

bool HoverTracking::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && hovered_) {
        const bool ends = event->type() == QEvent::Hide ||
                          (event->type() == QEvent::WindowDeactivate && activation_ == TrackingActivation::inKeyWindow);
        // A view that is a window of its own still hides and deactivates while it is destroyed, when its own parts
        // may already be gone: its look ends from the event loop, which drops the call if this tracking goes with it.
        if (ends && view_->isWindow())
            QMetaObject::invokeMethod(
                this, [this] { end(); }, Qt::QueuedConnection);
        else if (ends)
            end();
    }
    return QObject::eventFilter(watched, event);
}
