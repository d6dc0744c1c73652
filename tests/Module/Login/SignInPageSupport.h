#pragma once

#include "Common/UI/BaseViewController.h"
#include "Ruvane/MacNavigationController.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <memory>

// Input sent straight to a widget, as the window would deliver it.
namespace signin {

inline bool press(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

inline void type(QLineEdit& field, const QString& text) {
    for (const QChar c : text)
        press(&field, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, QString(c));
}

inline void mouse(QWidget* target, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void click(QWidget* target, QPoint at = {4, 4}) {
    mouse(target, QEvent::MouseButtonPress, at);
    mouse(target, QEvent::MouseButtonRelease, at);
}

// A sign-in page at the bottom of a page stack in a window of its own, as the start window holds it.
template <class Page> struct PageInStack {
    std::shared_ptr<Page> page = std::make_shared<Page>();
    std::shared_ptr<Ruvane::MacNavigationController> stack;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    PageInStack() {
        page->makeCodePage = [] { return std::make_shared<BaseViewController>(); };
        window->resize(640, 480);
        stack = std::make_shared<Ruvane::MacNavigationController>(page);
        stack->view()->setParent(window.get());
        stack->view()->resize(window->size());
        window->show();
        QApplication::processEvents();
    }
    ~PageInStack() {
        stack.reset();
        page.reset();
        window.reset();
    }
};

} // namespace signin
