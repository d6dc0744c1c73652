/*
 * Watches key events from an event filter on the application object, so eventFilter sees each one
 * before its widget does. Qt offers a press first as a ShortcutOverride and then as a KeyPress,
 * and may repeat either for the parent widgets. The last-seen fields and pending_ fold these into
 * one handler call.
 */
#include "Common/UI/LocalKeyDownMonitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

LocalKeyDownMonitor::LocalKeyDownMonitor(Handler handler) : handler_(std::move(handler)) {
    if (auto* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

LocalKeyDownMonitor::~LocalKeyDownMonitor() {
    if (auto* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool LocalKeyDownMonitor::isReturnKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return && !(event.modifiers() & Qt::KeypadModifier);
}

bool LocalKeyDownMonitor::eventFilter(QObject* watched, QEvent* event) {
    const int type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !handler_)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    // The address alone proves little, as a later event can reuse it; the type and the climb to an
    // ancestor must fit too.
    if (event == lastEvent_ && type == lastType_ && lastWatched_ && widget != lastWatched_ &&
        widget->isAncestorOf(lastWatched_)) {
        lastWatched_ = widget;
        return false;
    }
    lastEvent_ = event;
    lastType_ = type;
    lastWatched_ = widget;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress && pending_ && pending_->key == key->key() &&
        pending_->modifiers == key->modifiers() && pending_->receiver == widget) {
        pending_.reset();
        return false;
    }
    // A press that had no matching shortcut check is reported here itself and clears any older
    // record.
    if (type == QEvent::ShortcutOverride)
        pending_ = Pending{key->key(), key->modifiers(), widget};
    else
        pending_.reset();
    // A copy: the handler may end this monitor or close the window the event is on its way to.
    const Handler handler = handler_;
    handler(*key, widget->window());
    return false;
}
