#pragma once

#include "Ruvane/PresentationAnimator.h"

// Fades a pop-up's content in over 0.3 s and out over 0.2 s.
class CommonPopupAlphAnimator : public Ruvane::PresentationAnimator {
public:
    static constexpr double kPresentDuration = 0.3;
    static constexpr double kDismissDuration = 0.2;

    void animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                             Ruvane::ViewController& presenting) override;
    void animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented,
                          Ruvane::ViewController& presenting) override;
};

// Grows a pop-up's container from a fifth of its size while the content fades in (0.2 s), and shrinks and fades it
// on the way out (0.2 s).
class CommonPopupAnimator : public Ruvane::PresentationAnimator {
public:
    static constexpr double kPresentDuration = 0.2;
    static constexpr double kDismissDuration = 0.2;
    static constexpr double kSmallScale = 0.2;

    void animatePresentation(const std::shared_ptr<Ruvane::ViewController>& presented,
                             Ruvane::ViewController& presenting) override;
    void animateDismissal(const std::shared_ptr<Ruvane::ViewController>& presented,
                          Ruvane::ViewController& presenting) override;
};
