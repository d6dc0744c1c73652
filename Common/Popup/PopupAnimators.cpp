#include "Common/Popup/PopupAnimators.h"

#include "Common/Popup/LayerAnimateView.h"
#include "Common/Popup/PopupPanel.h"
#include "Common/Popup/PopupViewController.h"
#include "Ruvane/Animation.h"
#include "Ruvane/LayerAnimationGroup.h"

#include <QPointer>
#include <QWidget>

void PopupAnimator::animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                                        Ruvane::ViewController& presenting) {
    auto* popup = dynamic_cast<PopupViewController*>(presented.get());
    if (!popup || !popup->containerView())
        return;
    QWidget* host = presenting.view();
    auto* view = dynamic_cast<Ruvane::View*>(popup->view());
    view->setParent(host);
    view->setGeometry(host->rect());
    view->show();
    view->layerEffect()->setOpacity(1);

    QPointer<LayerAnimateView> card = popup->containerView();
    card->layoutSubtreeIfNeeded();
    // The card's frame is grown by the overshoot while the transform grows it from a fifth.
    card->layerEffect()->setFrameScale(kOvershoot);
    Ruvane::LayerAnimationGroup group(kPresentDuration, Ruvane::Timing::linear);
    group.scale(card, kSmallScale, kOvershoot);
    group.opacity(card, 0, 1);
    group.opacity(view, 0, 1);
    std::weak_ptr<PopupAnimator> weak = shared_from_this();
    group.run([weak, card] {
        if (weak.expired() || !card)
            return;
        card->removeAllAnimations();
        card->layerEffect()->setFrameScale(1);
        Ruvane::LayerAnimationGroup settle(kSettleDuration, Ruvane::Timing::linear);
        settle.scale(card, kOvershoot, 1);
        settle.run();
    });
}

void PopupAnimator::animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented,
                                     Ruvane::ViewController&) {
    auto* popup = dynamic_cast<PopupViewController*>(presented.get());
    if (!popup || !popup->containerView())
        return;
    LayerAnimateView* card = popup->containerView();
    auto* view = dynamic_cast<Ruvane::View*>(popup->view());
    card->removeAllAnimations();
    view->removeAllAnimations();
    card->layerEffect()->setOpacity(0);
    card->layerEffect()->setFrameScale(kSmallScale);
    view->layerEffect()->setOpacity(0);
    Ruvane::LayerAnimationGroup group(kDismissDuration, Ruvane::Timing::easeOut);
    group.scale(card, 1, kSmallScale);
    group.opacity(card, 1, 0);
    group.opacity(view, 1, 0);
    group.run([presented] {
        auto* popup = static_cast<PopupViewController*>(presented.get());
        if (popup->isViewLoaded()) {
            popup->view()->hide();
            popup->view()->setParent(nullptr);
        }
        // The shared panel goes out of sight too, so no empty window is left taking clicks.
        PopupPanel* panel = PopupViewController::sharedPopupPanel();
        const auto& holder = panel->contentViewController();
        if (holder && !holder->presentedViewControllers().empty())
            return; // a newer pop-up is using the panel
        if (popup->containerWindow())
            panel->removeFromWindow();
        panel->close();
    });
}

void PresentAnimator::animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                                          Ruvane::ViewController& presenting) {
    QWidget* host = presenting.view();
    QWidget* view = presented->view();
    const QRect frame = host->rect();
    view->setParent(host);
    view->setGeometry(frame.translated(0, frame.height()));
    view->show();
    QPointer<QWidget> guard(view);
    const QPoint from = view->pos();
    Ruvane::AnimationGroup group(kDuration);
    group.add([guard, from, to = frame.topLeft()](double t) {
        if (guard)
            guard->move(static_cast<int>(Ruvane::lerp(from.x(), to.x(), t)),
                        static_cast<int>(Ruvane::lerp(from.y(), to.y(), t)));
    });
    group.run();
}

void PresentAnimator::animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented,
                                       Ruvane::ViewController& presenting) {
    QWidget* view = presented->view();
    QPointer<QWidget> guard(view);
    const QPoint from = view->pos();
    const QPoint to = from + QPoint(0, presenting.view()->height());
    Ruvane::AnimationGroup group(kDuration);
    group.add([guard, from, to](double t) {
        if (guard)
            guard->move(static_cast<int>(Ruvane::lerp(from.x(), to.x(), t)),
                        static_cast<int>(Ruvane::lerp(from.y(), to.y(), t)));
    });
    group.run([presented] {
        if (presented->isViewLoaded()) {
            presented->view()->hide();
            presented->view()->setParent(nullptr);
        }
    });
}
