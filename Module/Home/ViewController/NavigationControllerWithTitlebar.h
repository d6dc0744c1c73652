#pragma once

#include "Ruvane/MacNavigationController.h"

#include <memory>

class NavigationTitleBarDelegate;
class TitleBarView;

// The page stack of the tabbed home window: its title bar stays above every page pushed on it.
class NavigationControllerWithTitlebar final : public Ruvane::MacNavigationController {
public:
    explicit NavigationControllerWithTitlebar(Page rootViewController);

    // Made on first use, also before the stack's own view is set up (its root page binds it while loading).
    TitleBarView& customTitleBar();
    [[nodiscard]] std::weak_ptr<NavigationTitleBarDelegate> titleBarDelegate() const { return titleBarDelegate_; }
    // Handed on to the title bar.
    void setTitleBarDelegate(std::weak_ptr<NavigationTitleBarDelegate> delegate);

    void pushViewController(const Page& page, bool animated, const Animate& animate = nullptr) override;
    Page popViewController(bool animated, const Animate& animate = nullptr) override;
    void viewWillLayout() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void raiseTitleBar();

    TitleBarView* customTitleBar_ = nullptr;
    std::weak_ptr<NavigationTitleBarDelegate> titleBarDelegate_;
};
