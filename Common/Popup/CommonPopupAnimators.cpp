/*
 * Shows and removes pop-up content through two helpers that both animators share. attach puts the
 * content's view over the presenting view at full opacity, and the animator then plays the change
 * leading up to that state. dismissContent sets the opacity to zero, plays the fade, with a zoom
 * if asked, and at the end detaches the view and tells the delegate. That last call is what closes
 * the pop-up, so the dismissal is not over until the animation has finished.
 */
#include "Common/Popup/CommonPopupAnimators.h"

#include "Common/Popup/CommonPopupContentViewController.h"
#include "Common/Popup/NoActionView.h"
#include "Ruvane/LayerAnimationGroup.h"
#include "Ruvane/View.h"

#include <QPointer>

namespace {

// Attaches the content over the presenting view and makes both layers' model opaque.
CommonPopupContentViewController* attach(const std::shared_ptr<Ruvane::ViewController>& presented,
                                         Ruvane::ViewController& presenting) {
    auto* content = dynamic_cast<CommonPopupContentViewController*>(presented.get());
    // Anything but pop-up content with a container gives null, and the callers then return without
    // attaching or animating.
    if (!content || !content->containerView())
        return nullptr;
    QWidget* host = presenting.view();
    QWidget* view = content->view();
    view->setParent(host);
    view->setGeometry(host->rect());
    // Qt hides a widget when its parent changes, so it has to be shown again.
    view->show();
    if (auto* layered = dynamic_cast<Ruvane::View*>(view))
        layered->layerEffect()->setOpacity(1);
    // The container's subviews get their frames before the animation starts.
    content->containerView()->layoutSubtreeIfNeeded();
    return content;
}

// smallScale is read only when zoom is true.
void dismissContent(const std::shared_ptr<Ruvane::ViewController>& presented, bool zoom, double duration,
                    double smallScale) {
    auto* content = dynamic_cast<CommonPopupContentViewController*>(presented.get());
    if (!content || !content->containerView())
        return;
    NoActionView* container = content->containerView();
    auto* view = dynamic_cast<Ruvane::View*>(content->view());
    // Animations left from presenting are removed first, so a pop-up hidden while still appearing
    // doesn't have both directions playing on one layer.
    container->removeAllAnimations();
    container->layerEffect()->setOpacity(0);
    if (view) {
        view->removeAllAnimations();
        view->layerEffect()->setOpacity(0);
    }
    Ruvane::LayerAnimationGroup group(duration, Ruvane::Timing::easeOut);
    if (zoom)
        group.scale(container, 1, smallScale);
    group.opacity(container, 1, 0);
    if (view)
        group.opacity(view, 1, 0);
    // The controller stays alive until its view is gone and its pop-up has been told.
    group.run([presented] {
        // The dynamic_cast at the start of dismissContent has already proved this type, so a
        // static cast is enough.
        auto* content = static_cast<CommonPopupContentViewController*>(presented.get());
        if (content->isViewLoaded()) {
            content->view()->hide();
            // The view leaves its parent before the delegate is told: the pop-up deletes its panel
            // on release, and Qt would delete a view still inside it while the controller refers
            // to it.
            content->view()->setParent(nullptr);
        }
        // The delegate is null if the pop-up was destroyed during the animation. The call comes
        // last because it can lead the owner to let the pop-up go.
        if (content->delegate)
            content->delegate->dismiss();
    });
}

} // namespace

void CommonPopupAlphAnimator::animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                                                  Ruvane::ViewController& presenting) {
    CommonPopupContentViewController* content = attach(presented, presenting);
    if (!content)
        return;
    // The container may be deleted during the 0.3 seconds of the fade; the end handler then finds
    // null and does nothing.
    QPointer<NoActionView> container = content->containerView();
    Ruvane::LayerAnimationGroup group(kPresentDuration, Ruvane::Timing::linear);
    group.opacity(container, 0, 1);
    if (auto* view = dynamic_cast<Ruvane::View*>(content->view()))
        group.opacity(view, 0, 1);
    group.run([container] {
        if (container)
            container->removeAllAnimations();
    });
}

void CommonPopupAlphAnimator::animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented,
                                               Ruvane::ViewController&) {
    // Without zoom the final argument has no effect.
    dismissContent(presented, false, kDismissDuration, 1);
}

void CommonPopupAnimator::animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                                              Ruvane::ViewController& presenting) {
    CommonPopupContentViewController* content = attach(presented, presenting);
    if (!content)
        return;
    // With kSmallScale at 0.2, a card 400 points wide starts at 80 and grows to full width while
    // it fades in.
    Ruvane::LayerAnimationGroup group(kPresentDuration, Ruvane::Timing::linear);
    // The scale is taken about the container's centre.
    group.scale(content->containerView(), kSmallScale, 1);
    group.opacity(content->containerView(), 0, 1);
    if (auto* view = dynamic_cast<Ruvane::View*>(content->view()))
        group.opacity(view, 0, 1);
    group.run();
}

void CommonPopupAnimator::animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented,
                                           Ruvane::ViewController&) {
    // The same zoom in reverse: the 400-point card shrinks to 80 as it fades out.
    dismissContent(presented, true, kDismissDuration, kSmallScale);
}
