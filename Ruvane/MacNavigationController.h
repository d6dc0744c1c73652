#pragma once

#include "Ruvane/MacNavigationAnimateProtocol.h"
#include "Ruvane/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace Ruvane {

// A stack of pages inside one view: the top page is shown, pushes slide a new page in and pops slide back. The
// bookkeeping (controllers, top page) changes at once; the animator only moves views.
class MacNavigationController : public ViewController {
public:
    using Page = std::shared_ptr<ViewController>;
    using Animate = std::shared_ptr<MacNavigationAnimateProtocol>;

    explicit MacNavigationController(Page rootViewController, Animate animate = nullptr);
    ~MacNavigationController() override;

    [[nodiscard]] const std::vector<Page>& controllers() const { return controllers_; }
    [[nodiscard]] const Page& topViewController() const { return top_; }
    [[nodiscard]] const Page& rootViewController() const { return root_; }
    [[nodiscard]] const Animate& defaultAnimate() const { return defaultAnimate_; }
    void setDefaultAnimate(Animate animate) { defaultAnimate_ = std::move(animate); }

    // Pushing a page that is already on the stack is a programming error and stops the program.
    virtual void pushViewController(const Page& page, bool animated, const Animate& animate = nullptr);
    // The page removed, or null when the stack holds only its root.
    virtual Page popViewController(bool animated, const Animate& animate = nullptr);
    // The pages removed in stack order (lowest first), or nothing when the target is not below the top.
    virtual std::optional<std::vector<Page>> popToViewController(const ViewController* page, bool animated,
                                                                 const Animate& animate = nullptr);
    virtual std::optional<std::vector<Page>> popToRootViewController(bool animated, const Animate& animate = nullptr);
    // Attaches a page without animation, filling the stack's view.
    virtual void show(const Page& page);

    void loadView() override;

private:
    void detachTop();
    [[nodiscard]] bool contains(const ViewController* page) const;

    std::vector<Page> controllers_;
    Page top_;
    Page root_;
    Animate defaultAnimate_;
};

// Takes a page's view out of whatever it is shown in.
void removeFromSuperview(QWidget* view);

} // namespace Ruvane
