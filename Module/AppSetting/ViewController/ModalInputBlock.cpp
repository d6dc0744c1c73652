#include "Module/AppSetting/ViewController/ModalInputBlock.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

ModalInputBlock::ModalInputBlock(QWidget* keptWindow) : kept_(keptWindow) {
    qApp->installEventFilter(this);
}

ModalInputBlock::~ModalInputBlock() {
    qApp->removeEventFilter(this);
}

bool ModalInputBlock::isUserInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

bool ModalInputBlock::letsThrough(const QWidget* kept, const QWidget* target) {
    if (!kept || !target)
        return true;
    // Walk up through transient parents as well: an alert sheet is its own window parented to the kept one.
    for (const QWidget* window = target->window(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window == kept)
            return true;
    }
    return false;
}

bool ModalInputBlock::eventFilter(QObject* watched, QEvent* event) {
    if (!kept_ || !watched->isWidgetType() || !isUserInput(*event))
        return QObject::eventFilter(watched, event);
    auto* target = static_cast<QWidget*>(watched);
    // Only the user's close is held back; the program may still close windows itself.
    if (event->type() == QEvent::Close && (!target->isWindow() || !event->spontaneous()))
        return QObject::eventFilter(watched, event);
    if (letsThrough(kept_, target))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress)
        kept_->activateWindow();
    event->ignore();
    return true;
}
