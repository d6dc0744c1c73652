#pragma once

#include "Platform/Error.h"

#include <optional>
#include <string>

// What a failed start of a session's connection tells the user; shared by the control and file-transfer sessions.
class ConnectStartFailure final {
public:
    ConnectStartFailure() = delete;

    // The service refused for good (2002, 2006, 2007): its own message, else the code text. Nothing otherwise.
    [[nodiscard]] static std::optional<std::string> finalRefusal(const Error& error);
    // The message once no rebuild is left: the service's code, else the network's state or the error itself.
    [[nodiscard]] static std::string giveUpText(const Error& error);
};
