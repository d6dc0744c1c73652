#pragma once

namespace Ruvane {
class MacNavigationController;
}

// The page that hosts a share panel: the panel pushes the sharing page on the stack the page sits in.
class RemoteHelpDelegate {
public:
    virtual ~RemoteHelpDelegate() = default;
    // Nothing while the page is on no stack.
    [[nodiscard]] virtual Ruvane::MacNavigationController* remoteHelpNavigationController() const = 0;
};
