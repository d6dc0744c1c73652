#pragma once

#include "Ruvane/MacNavigationAnimateProtocol.h"

namespace Ruvane {

// Slides pages horizontally in 0.5 s: a pushed page comes in from the right, a pop brings the page below back in
// from the left.
class DefaultNavigationAnimate : public MacNavigationAnimateProtocol {
public:
    static constexpr double kDuration = 0.5;

    void animatePush(const std::shared_ptr<ViewController>& pushed, const std::shared_ptr<ViewController>& from,
                     MacNavigationController& stack) override;
    void animatePop(const std::shared_ptr<ViewController>& leaving, const std::shared_ptr<ViewController>& to,
                    MacNavigationController& stack) override;
};

} // namespace Ruvane
