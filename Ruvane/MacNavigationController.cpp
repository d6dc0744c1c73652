/*
 * Keeps a stack of pages and shows the top one inside the stack's own view. A push or pop moves
 * the views first, either through an animator or by detachTop followed by show, and only then
 * updates the page list, the top page and the pages' back pointers. An animator therefore still
 * sees the old stack while its animatePush or animatePop runs. The root is pushed by the
 * constructor and no pop removes it, so it stays at index 0.
 */
#include "Ruvane/MacNavigationController.h"

#include "Ruvane/DefaultNavigationAnimate.h"
#include "Ruvane/FatalError.h"
#include "Ruvane/View.h"

#include <QWidget>
#include <algorithm>

namespace Ruvane {

// Without a parent a QWidget is no longer deleted along with the old one. It also stays hidden
// after setParent, so it must be shown again once it has a new parent.
void removeFromSuperview(QWidget* view) {
    if (!view || !view->parentWidget())
        return;
    view->hide();
    view->setParent(nullptr);
}

MacNavigationController::MacNavigationController(Page rootViewController, Animate animate)
    : root_(std::move(rootViewController)), defaultAnimate_(std::make_shared<DefaultNavigationAnimate>()) {
    // The root page must not be null: it is used here at once, and loadView takes the stack's
    // first size from its view.
    root_->setMacNavigationController(this);
    view();
    // A virtual call in a constructor runs this class's version, even when a subclass overrides
    // it.
    pushViewController(root_, false, nullptr);
    if (animate)
        defaultAnimate_ = std::move(animate);
}

MacNavigationController::~MacNavigationController() {
    // Pages may outlive the stack through other owners; their views must not go down with the stack's view.
    for (auto& page : controllers_) {
        if (page->isViewLoaded())
            removeFromSuperview(page->view());
    }
}

void MacNavigationController::loadView() {
    auto* stackView = new View;
    stackView->resize(root_->view()->size());
    setView(stackView);
}

bool MacNavigationController::contains(const ViewController* page) const {
    return std::any_of(controllers_.begin(), controllers_.end(), [&](const Page& p) { return p.get() == page; });
}

void MacNavigationController::show(const Page& page) {
    QWidget* stackView = view();
    QWidget* pageView = page->view();
    pageView->setParent(stackView);
    // The page may already be a child of the stack; it must not be added twice.
    if (!hasChild(page.get()))
        addChildViewController(page);
    // The page fills the stack's view from its own origin.
    pageView->setGeometry(0, 0, stackView->width(), stackView->height());
    pageView->show();
}

void MacNavigationController::detachTop() {
    if (!top_)
        return;
    removeFromSuperview(top_->view());
    top_->removeFromParentViewController();
}

void MacNavigationController::pushViewController(const Page& page, bool animated, const Animate& animate) {
    if (contains(page.get()))
        fatalError("MacNavigationControllerError: Pushing the same view controller instance more than once is not "
                   "supported");
    // The first push has no page to leave, so it goes the direct way even when animated.
    if (animated && top_) {
        const Animate& animator = animate ? animate : defaultAnimate_;
        animator->animatePush(page, top_, *this);
    } else {
        detachTop();
        show(page);
    }
    controllers_.push_back(page);
    top_ = page;
    page->setMacNavigationController(this);
}

MacNavigationController::Page MacNavigationController::popViewController(bool animated, const Animate& animate) {
    if (controllers_.size() <= 1 || !top_)
        return nullptr;
    // For the stack A, B, C this is B, the page shown after C is gone.
    const Page below = controllers_[controllers_.size() - 2];
    if (animated) {
        const Animate& animator = animate ? animate : defaultAnimate_;
        animator->animatePop(top_, below, *this);
    } else {
        detachTop();
        show(below);
    }
    top_ = below;
    Page popped = controllers_.back();
    popped->setMacNavigationController(nullptr);
    controllers_.pop_back();
    return popped;
}

std::optional<std::vector<MacNavigationController::Page>>
MacNavigationController::popToViewController(const ViewController* page, bool animated, const Animate& animate) {
    if (!contains(page) || top_.get() == page || !top_)
        return std::nullopt;
    const auto found =
        std::find_if(controllers_.rbegin(), controllers_.rend(), [&](const Page& p) { return p.get() == page; });
    // A copy, since erasing below invalidates the iterator. Until then the iterator must stay
    // valid, so animatePop must not push or pop on this stack.
    const Page target = *found;
    if (animated) {
        const Animate& animator = animate ? animate : defaultAnimate_;
        animator->animatePop(top_, target, *this);
    } else {
        detachTop();
        show(target);
    }
    top_ = target;
    // The base of a reverse iterator points one past its element: for A, B, C, D and target B it
    // points at C, so C and D are removed and B stays.
    const auto firstRemoved = found.base();
    std::vector<Page> removed(firstRemoved, controllers_.end());
    controllers_.erase(firstRemoved, controllers_.end());
    for (auto& p : removed)
        p->setMacNavigationController(nullptr);
    return removed;
}

std::optional<std::vector<MacNavigationController::Page>>
MacNavigationController::popToRootViewController(bool animated, const Animate& animate) {
    if (controllers_.size() <= 1 || !top_)
        return std::nullopt;
    if (animated) {
        const Animate& animator = animate ? animate : defaultAnimate_;
        animator->animatePop(top_, root_, *this);
    } else {
        detachTop();
        show(root_);
    }
    top_ = root_;
    // Copied before the erase, so the pages live on for the loop below and for the caller. The
    // stack A, B, C returns B and C.
    std::vector<Page> removed(controllers_.begin() + 1, controllers_.end());
    controllers_.erase(controllers_.begin() + 1, controllers_.end());
    for (auto& p : removed)
        p->setMacNavigationController(nullptr);
    return removed;
}

} // namespace Ruvane
