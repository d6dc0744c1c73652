#pragma once

#include <memory>

namespace Ruvane {

class ViewController;

// Runs the transition of a view controller presented inside another one's view. It holds the presented controller
// for as long as its transition needs it.
class PresentationAnimator {
public:
    virtual ~PresentationAnimator() = default;
    virtual void animatePresentation(const std::shared_ptr<ViewController>& presented, ViewController& presenting) = 0;
    virtual void animateDismissal(const std::shared_ptr<ViewController>& presented, ViewController& presenting) = 0;
};

} // namespace Ruvane
