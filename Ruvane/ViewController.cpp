#include "Ruvane/ViewController.h"

#include "Ruvane/MacNavigationController.h"
#include "Ruvane/PresentationAnimator.h"
#include "Ruvane/View.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace Ruvane {

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // The view may sit in a hierarchy that outlives the controller; it goes with its controller.
    if (view_)
        delete view_.data();
}

QWidget* ViewController::view() {
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        if (!view_)
            setView(new View);
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

namespace {
constexpr const char* kOwnerProperty = "ruvane.viewController";
}

void ViewController::setView(QWidget* view) {
    if (view_ == view)
        return;
    if (view_) {
        view_->removeEventFilter(this);
        view_->setProperty(kOwnerProperty, QVariant());
    }
    view_ = view;
    if (view_) {
        view_->installEventFilter(this);
        view_->setProperty(kOwnerProperty, QVariant::fromValue<QObject*>(this));
    }
}

ViewController* ViewController::owning(const QWidget* view) {
    if (!view)
        return nullptr;
    auto* owner = dynamic_cast<ViewController*>(view->property(kOwnerProperty).value<QObject*>());
    return owner && owner->view_ == view ? owner : nullptr;
}

void ViewController::loadView() {
    setView(new View);
}

bool ViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_) {
        switch (event->type()) {
        case QEvent::Show:
            viewDidAppear();
            break;
        case QEvent::Hide:
            viewDidDisappear();
            break;
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            viewWillLayout();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ViewController::hasChild(const ViewController* child) const {
    return std::any_of(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this || hasChild(child.get()))
        return;
    if (child->parent_ && child->parent_ != this)
        child->removeFromParentViewController();
    children_.push_back(child);
    child->parent_ = this;
}

void ViewController::removeFromParentViewController() {
    ViewController* parent = parent_;
    if (!parent)
        return;
    parent_ = nullptr;
    auto& list = parent->children_;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == this; });
    if (it != list.end()) {
        // Keep this controller alive until the erase has finished, in case the parent held the last reference.
        auto keep = *it;
        list.erase(it);
    }
}

void ViewController::present(const std::shared_ptr<ViewController>& controller,
                             std::shared_ptr<PresentationAnimator> animator) {
    if (!controller)
        return;
    presented_.push_back({controller, animator});
    controller->presenting_ = this;
    if (animator)
        animator->animatePresentation(controller, *this);
}

void ViewController::dismissViewController(ViewController* controller) {
    const auto it = std::find_if(presented_.begin(), presented_.end(),
                                 [&](const Presented& p) { return p.controller.get() == controller; });
    if (it == presented_.end())
        return;
    Presented entry = std::move(*it);
    presented_.erase(it);
    entry.controller->presenting_ = nullptr;
    if (entry.animator)
        entry.animator->animateDismissal(entry.controller, *this);
    else if (auto* v = entry.controller->view_.data())
        v->setParent(nullptr);
}

void ViewController::dismiss() {
    if (presenting_)
        presenting_->dismissViewController(this);
}

std::vector<std::shared_ptr<ViewController>> ViewController::presentedViewControllers() const {
    std::vector<std::shared_ptr<ViewController>> result;
    for (const auto& p : presented_)
        result.push_back(p.controller);
    return result;
}

void ViewController::setMacNavigationController(MacNavigationController* stack) {
    navigation_ = stack;
}

MacNavigationController* ViewController::macNavigationController() const {
    return navigation_;
}

} // namespace Ruvane
