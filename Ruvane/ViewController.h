#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QWidget;

namespace Ruvane {

class MacNavigationController;
class PresentationAnimator;

// Owns one view and the page logic around it: the view is made on first use (loadView, then viewDidLoad),
// viewDidAppear runs each time the view is shown, child controllers are held strongly, and controllers presented
// over this one stay with it until dismissed. Controllers are shared: pages, stacks and pop-ups hold them by
// std::shared_ptr; back references (parent, presenting controller, page stack) are weak.
class ViewController : public QObject, public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    QWidget* view();
    // The controller whose view this is, if any.
    [[nodiscard]] static ViewController* owning(const QWidget* view);
    [[nodiscard]] bool isViewLoaded() const { return view_ != nullptr; }
    void setView(QWidget* view);

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillLayout() {}
    // Told by whatever shows or hides the view (its window controller, page stack or parent page), before it
    // does; the toolkit has no such moment of its own.
    virtual void viewWillAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidAppear() {}
    virtual void viewDidDisappear() {}

    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    [[nodiscard]] const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    [[nodiscard]] ViewController* parentViewController() const { return parent_; }
    [[nodiscard]] bool hasChild(const ViewController* child) const;

    // Presents over this controller through the animator, which attaches the presented view.
    void present(const std::shared_ptr<ViewController>& controller, std::shared_ptr<PresentationAnimator> animator);
    // Runs the dismissal of a controller presented by this one; the presented controller is released from here.
    void dismissViewController(ViewController* controller);
    // Asks the presenting controller to dismiss this one.
    void dismiss();
    [[nodiscard]] ViewController* presentingViewController() const { return presenting_; }
    [[nodiscard]] std::vector<std::shared_ptr<ViewController>> presentedViewControllers() const;

    // The page stack this controller sits in; weak, so it reads null once the stack is gone.
    [[nodiscard]] MacNavigationController* macNavigationController() const;
    void setMacNavigationController(MacNavigationController* stack);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Presented {
        std::shared_ptr<ViewController> controller;
        std::shared_ptr<PresentationAnimator> animator;
    };

    QPointer<QWidget> view_;
    std::vector<std::shared_ptr<ViewController>> children_;
    QPointer<ViewController> parent_;
    std::vector<Presented> presented_;
    QPointer<ViewController> presenting_;
    QPointer<MacNavigationController> navigation_;
    bool loading_ = false;
};

} // namespace Ruvane
