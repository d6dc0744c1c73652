#pragma once

#include <memory>
#include <optional>
#include <string>

class ConnectManager;
class QWidget;

// The control session of the window a top-menu view lies in: none outside a control window, or before the window
// has built its session.
[[nodiscard]] std::shared_ptr<ConnectManager> windowSession(const QWidget& view);

// That session's device key (its device id, else its shared id, else the empty text); none without a session.
[[nodiscard]] std::optional<std::string> windowDeviceKey(const QWidget& view);
