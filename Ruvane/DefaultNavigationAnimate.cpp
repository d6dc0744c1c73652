#include "Ruvane/DefaultNavigationAnimate.h"

#include "Ruvane/Animation.h"
#include "Ruvane/MacNavigationController.h"

#include <QPointer>
#include <QWidget>

namespace Ruvane {

namespace {

Animation::Step moveStep(QWidget* view, QPoint to) {
    QPointer<QWidget> guard(view);
    const QPoint from = view->pos();
    return [guard, from, to](double t) {
        if (guard)
            guard->move(static_cast<int>(lerp(from.x(), to.x(), t)), static_cast<int>(lerp(from.y(), to.y(), t)));
    };
}

// The leaving page goes once its slide is over; the stack may have moved on by then, as it does not wait.
std::function<void()> detachWhenDone(const std::shared_ptr<ViewController>& leaving) {
    return [leaving] {
        if (leaving->isViewLoaded())
            removeFromSuperview(leaving->view());
        leaving->removeFromParentViewController();
    };
}

} // namespace

void DefaultNavigationAnimate::animatePush(const std::shared_ptr<ViewController>& pushed,
                                           const std::shared_ptr<ViewController>& from,
                                           MacNavigationController& stack) {
    QWidget* stackView = stack.view();
    QWidget* oldView = from->view();
    QWidget* newView = pushed->view();
    const QRect f = oldView->geometry();
    newView->setParent(stackView);
    newView->setGeometry(f.x() + f.width(), f.y(), stackView->width(), stackView->height());
    stack.addChildViewController(pushed);
    newView->show();

    AnimationGroup group(kDuration);
    group.add(moveStep(newView, f.topLeft()));
    group.add(moveStep(oldView, QPoint(-(f.x() + f.width()), f.y())));
    group.run(detachWhenDone(from));
}

void DefaultNavigationAnimate::animatePop(const std::shared_ptr<ViewController>& leaving,
                                          const std::shared_ptr<ViewController>& to, MacNavigationController& stack) {
    QWidget* stackView = stack.view();
    QWidget* oldView = leaving->view();
    QWidget* newView = to->view();
    const QRect s = stackView->rect();
    newView->setParent(stackView);
    newView->move(-(s.x() + s.width()), s.y());
    stack.addChildViewController(to);
    newView->show();

    AnimationGroup group(kDuration);
    group.add(moveStep(oldView, QPoint(s.x() + s.width(), s.y())));
    group.add(moveStep(newView, s.topLeft()));
    group.run(detachWhenDone(leaving));
}

} // namespace Ruvane
