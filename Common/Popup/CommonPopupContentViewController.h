#pragma once

#include "Common/Popup/NoActionView.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/BaseViewController.h"

#include <QPointer>
#include <memory>

class CommonPopupInput;

// What a pop-up's content controller tells its pop-up. Held weakly.
class CommonPopupContentViewControllerDelegate {
public:
    virtual ~CommonPopupContentViewControllerDelegate() = default;
    // The content view has appeared.
    virtual void contentDidAppear() = 0;
    // The dismissal animation has ended.
    virtual void dismiss() = 0;
};

// The controller a CommonPopup presents inside its panel: a transparent root that swallows clicks, holding the
// body its input describes.
class CommonPopupContentViewController : public BaseViewController {
public:
    explicit CommonPopupContentViewController(const std::shared_ptr<CommonPopupInput>& input);

    CommonPopupContentViewControllerDelegate* delegate = nullptr;
    std::weak_ptr<CommonPopupInput> input;

    // The view the animators zoom and fade: the body's container once the content is laid out.
    [[nodiscard]] NoActionView* containerView() const { return containerView_; }
    [[nodiscard]] BaseView* body() const { return body_; }

    void loadView() override;
    void viewDidAppear() override;
    void viewWillLayout() override;
    // Builds the body for the input's type and pins it to the root.
    virtual void layoutContent();

private:
    QPointer<NoActionView> containerView_;
    QPointer<BaseView> body_;
};
