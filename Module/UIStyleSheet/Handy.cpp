#include "Module/UIStyleSheet/Handy.h"

#include "Module/UIStyleSheet/CurrentPageContainer.h"
#include "Ruvane/MacNavigationController.h"

#include <QApplication>
#include <QWidget>

namespace {

// The controller of the view that fills the window.
Ruvane::ViewController* contentViewController(QWidget* window) {
    for (QObject* child : window->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            if (auto* controller = Ruvane::ViewController::owning(widget))
                return controller;
        }
    }
    return nullptr;
}

} // namespace

Ruvane::ViewController* Handy::topViewController() {
    QWidget* key = QApplication::activeWindow();
    Ruvane::ViewController* current = key ? contentViewController(key) : nullptr;
    while (current) {
        Ruvane::ViewController* next = nullptr;
        if (auto* stack = dynamic_cast<Ruvane::MacNavigationController*>(current)) {
            next = stack->topViewController().get();
        } else if (auto* container = dynamic_cast<CurrentPageContainer*>(current)) {
            next = container->currentController();
        } else {
            const auto presented = current->presentedViewControllers();
            if (presented.empty())
                return current;
            next = presented.front().get();
        }
        if (!next)
            return current;
        current = next;
    }
    return nullptr;
}
