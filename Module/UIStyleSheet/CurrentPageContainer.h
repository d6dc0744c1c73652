#pragma once

namespace Ruvane {
class ViewController;
}

// A page that shows one of its child pages at a time; the top-page lookup descends into the one on screen.
class CurrentPageContainer {
public:
    virtual ~CurrentPageContainer() = default;
    [[nodiscard]] virtual Ruvane::ViewController* currentController() const = 0;
};
