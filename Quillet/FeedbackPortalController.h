#pragma once

#include "Quillet/FeedbackPath.h"
#include "Quillet/FeedbackWindow.h"

#include <string>

namespace Quillet {

// The portal as the library and its host see it, whatever shows it on screen.
class FeedbackPortalController {
public:
    virtual ~FeedbackPortalController() = default;
    [[nodiscard]] virtual const FeedbackPath& feedbackPath() const = 0;
    // The window the portal sits in; none while it is not in one.
    [[nodiscard]] virtual FeedbackWindow* feedbackWindow() = 0;
    // Runs a reply in the page; a reply naming a function the page lacks fails silently.
    virtual void evaluateScript(const std::string& script) = 0;
    // Shows a web view that was added transparent.
    virtual void makeWebViewOpaque() = 0;
};

} // namespace Quillet
