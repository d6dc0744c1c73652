#pragma once

#include <memory>

namespace Ruvane {

class MacNavigationController;
class ViewController;

// The visual transition of a page stack. An animator attaches the arriving page (child controller and subview of
// the stack) and detaches the leaving one when it is done; the stack's bookkeeping does not wait for it.
class MacNavigationAnimateProtocol {
public:
    virtual ~MacNavigationAnimateProtocol() = default;
    virtual void animatePush(const std::shared_ptr<ViewController>& pushed, const std::shared_ptr<ViewController>& from,
                             MacNavigationController& stack) = 0;
    virtual void animatePop(const std::shared_ptr<ViewController>& leaving, const std::shared_ptr<ViewController>& to,
                            MacNavigationController& stack) = 0;
};

} // namespace Ruvane
