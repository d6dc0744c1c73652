#pragma once

#include "Ruvane/PresentationAnimator.h"

#include <memory>

// Pops a modal pop-up's card in: from a fifth of its size to a little over full size in 0.3 s while the pop-up
// fades in, then settles to full size in 0.1 s. On dismissal the card shrinks and fades in 0.2 s.
class PopupAnimator : public Ruvane::PresentationAnimator, public std::enable_shared_from_this<PopupAnimator> {
public:
    static constexpr double kPresentDuration = 0.3;
    static constexpr double kSettleDuration = 0.1;
    static constexpr double kDismissDuration = 0.2;
    static constexpr double kOvershoot = 1.05;
    static constexpr double kSmallScale = 0.2;

    void animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                             Ruvane::ViewController& presenting) override;
    void animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented,
                          Ruvane::ViewController& presenting) override;
};

// Slides a page in over another page in 0.5 s, from below, and back down on dismissal.
class PresentAnimator : public Ruvane::PresentationAnimator {
public:
    static constexpr double kDuration = 0.5;

    void animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                             Ruvane::ViewController& presenting) override;
    void animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented,
                          Ruvane::ViewController& presenting) override;
};
