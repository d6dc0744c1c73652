/*
 * Carries one pop-up from showing to release. The panel holds a transparent controller, and show
 * presents the content controller on it with the animator the input asks for. hide only starts the
 * dismissal; when its animation ends, the animator calls dismiss through the delegate, which
 * closes the panel and runs the owner's callback.
 */
#include "Common/Popup/CommonPopup.h"

#include "Common/Popup/CommonPopupAnimators.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/BaseViewController.h"
#include "Platform/DispatchQueue.h"

#include <QWidget>

CommonPopup::CommonPopup(std::shared_ptr<CommonPopupInput> input_)
    : input(std::move(input_)), modalPanel_(new CommonPopupPanel),
      containerViewVC_(std::make_shared<CommonPopupContentViewController>(input)) {
    auto holder = std::make_shared<BaseViewController>();
    if (auto* root = dynamic_cast<BaseView*>(holder->view()))
        root->setLayerBackgroundColor(QColor(Qt::transparent));
    modalPanel_->setContentViewController(holder);
}

CommonPopup::~CommonPopup() {
    // A running dismissal animation can keep the content controller alive longer than this object,
    // so the back pointer is cleared, unless it already names another delegate.
    if (containerViewVC_ && containerViewVC_->delegate == this)
        containerViewVC_->delegate = nullptr;
    // The QPointer is null if the panel has already been destroyed, and deleting null does
    // nothing.
    delete modalPanel_.data();
}

void CommonPopup::show(Ruvane::ViewController& page) {
    if (!containerViewVC_ || !modalPanel_)
        return;
    containerViewVC_->delegate = this;
    QWidget* pageView = page.view();
    containerViewVC_->view()->setGeometry(pageView->rect());
    containerViewVC_->layoutContent();

    QWidget* window = pageView->window();
    // A page that is itself a top-level widget counts as being in a window only while visible.
    // Otherwise the panel is not added to any window and stays at the origin.
    const bool inWindow = window != pageView || pageView->isVisible();
    containerWindow_ = inWindow ? window : nullptr;
    modalPanel_->setFrame(QRect(QPoint(0, 0), pageView->size()), true);
    if (containerWindow_) {
        // The panel covers the presenting view wherever it sits in its window.
        modalPanel_->setFrameOrigin(pageView == window ? QPoint(0, 0) : pageView->mapTo(window, QPoint(0, 0)));
        modalPanel_->addToWindow(containerWindow_);
    } else {
        modalPanel_->setFrameOrigin(QPoint(0, 0));
    }
    if (const auto& holder = modalPanel_->contentViewController()) {
        std::shared_ptr<Ruvane::PresentationAnimator> animator;
        if (input && input->animationType == CommonPopupPresentAnimationType::alpha)
            animator = std::make_shared<CommonPopupAlphAnimator>();
        else
            animator = std::make_shared<CommonPopupAnimator>();
        holder->present(containerViewVC_, animator);
    }
    modalPanel_->makeKeyAndOrderFront();
}

void CommonPopup::hide() {
    input.reset();
    if (containerViewVC_) {
        containerViewVC_->dismiss();
        containerViewVC_->input.reset();
    }
}

void CommonPopup::closeEnclosing(QWidget* view) {
    // The search starts at the view itself and stops at the nearest pop-up content, so with nested
    // pop-ups only the innermost closes. A null view, or one outside a pop-up, changes nothing.
    for (QWidget* w = view; w; w = w->parentWidget()) {
        if (auto* content = dynamic_cast<CommonPopupContentViewController*>(Ruvane::ViewController::owning(w))) {
            content->dismiss();
            content->input.reset();
            return;
        }
    }
}

void CommonPopup::dismiss() {
    // Needed for dismissals begun by closeEnclosing, which clears the content controller's input
    // but not this one.
    input.reset();
    if (modalPanel_) {
        if (containerWindow_)
            modalPanel_->removeFromWindow();
        modalPanel_->close();
    }
    // A copy runs: the owner may replace or drop the callback from inside it.
    if (auto finished = dismissFinishCallBack)
        finished();
}

std::function<void()> CommonPopup::releaseWhenDismissed(const std::shared_ptr<CommonPopup>& popup,
                                                        std::function<std::shared_ptr<CommonPopup>*()> field) {
    // The reference is weak because the callback is stored in the pop-up itself; a strong one
    // would keep the pop-up alive for good.
    std::weak_ptr<CommonPopup> shown = popup;
    return [shown, field = std::move(field)] {
        DispatchQueue::main().async([shown, field] {
            auto* slot = field();
            // If the owner has put pop-up B in the field while A was closing, the pointers differ
            // and B stays. If A has already gone, lock gives null, which can't equal a filled
            // field.
            if (slot && *slot && *slot == shown.lock())
                slot->reset();
        });
    };
}

void CommonPopup::contentDidAppear() {
    if (viewDidAppearCallBack)
        viewDidAppearCallBack();
}
