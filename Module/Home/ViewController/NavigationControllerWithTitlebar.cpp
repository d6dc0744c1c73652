#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"

#include "Module/Home/View/TitleMenuView/TitleBarView.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/View.h"

NavigationControllerWithTitlebar::NavigationControllerWithTitlebar(Page rootViewController)
    : MacNavigationController(std::move(rootViewController)) {
    // The base loads the stack's view and its root while it is built, before this class exists, so the set-up
    // that follows the view's loading runs here.
    if (auto* stackView = dynamic_cast<Ruvane::View*>(view()))
        stackView->setLayerBackgroundColor(Colors::B500.color());
    customTitleBar().setParent(view());
    viewWillLayout();
    customTitleBar().show();
    raiseTitleBar();
    if (auto* tab = dynamic_cast<HomeTabViewController*>(MacNavigationController::rootViewController().get()))
        tab->bindTitleBar();
}

TitleBarView& NavigationControllerWithTitlebar::customTitleBar() {
    if (!customTitleBar_)
        customTitleBar_ = new TitleBarView();
    return *customTitleBar_;
}

void NavigationControllerWithTitlebar::setTitleBarDelegate(std::weak_ptr<NavigationTitleBarDelegate> delegate) {
    titleBarDelegate_ = delegate;
    customTitleBar().delegate = std::move(delegate);
}

void NavigationControllerWithTitlebar::raiseTitleBar() {
    if (customTitleBar_)
        customTitleBar_->raise();
}

void NavigationControllerWithTitlebar::pushViewController(const Page& page, bool animated, const Animate& animate) {
    MacNavigationController::pushViewController(page, animated, animate);
    raiseTitleBar();
    // A page pushed on a stack on screen is about to appear, as the top page is when the window opens.
    if (page && isViewLoaded() && view()->isVisible())
        page->viewWillAppear();
}

Ruvane::MacNavigationController::Page NavigationControllerWithTitlebar::popViewController(bool animated,
                                                                                          const Animate& animate) {
    Page popped = MacNavigationController::popViewController(animated, animate);
    raiseTitleBar();
    return popped;
}

void NavigationControllerWithTitlebar::viewWillLayout() {
    if (!customTitleBar_ || !isViewLoaded())
        return;
    customTitleBar_->setGeometry(0, 0, view()->width(), int(UIAdaptorQt::titleBarHeight()));
    if (const auto& top = topViewController(); top && top->isViewLoaded())
        top->view()->setGeometry(view()->rect());
}

void NavigationControllerWithTitlebar::viewWillAppear() {
    if (const auto& top = topViewController())
        top->viewWillAppear();
}

void NavigationControllerWithTitlebar::viewWillDisappear() {
    if (const auto& top = topViewController())
        top->viewWillDisappear();
}
