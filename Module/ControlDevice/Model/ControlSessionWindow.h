#pragma once

#include <memory>

class ConnectManager;

// The controller of a window that runs a control session, as the views inside that window find it: they read the
// session's device and its live settings from it.
class ControlSessionWindow {
public:
    virtual ~ControlSessionWindow() = default;
    // None before the session is built.
    [[nodiscard]] virtual std::shared_ptr<ConnectManager> sessionConnectManager() const = 0;
};
