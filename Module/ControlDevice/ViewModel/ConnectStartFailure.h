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

    enum class Next {
        // The service refused for good: close with `message`.
        refused,
        // Rebuild the connection (`retryTime` is still within the limit and the network is up).
        rebuild,
        // No rebuild left or no network: close with `message`.
        givenUp,
    };
    struct Decision {
        Next next = Next::rebuild;
        std::string message;
    };
    // What a failed attempt leads to, after `retryTime` rebuilds of at most `maxRetry` in a row.
    [[nodiscard]] static Decision next(const Error& error, int retryTime, int maxRetry);
};
