#pragma once

namespace Ruvane {
class ViewController;
}

// Finds the page the user is looking at, so a toast or an alert can be attached to it from anywhere.
class Handy final {
public:
    Handy() = delete;

    // The key window's content page, followed down through page stacks, the page a container shows and presented
    // pages; null without a key window or content.
    [[nodiscard]] static Ruvane::ViewController* topViewController();
};
