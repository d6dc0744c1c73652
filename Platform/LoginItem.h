#pragma once

#include "Platform/Error.h"

#include <optional>

// Starting the program when the user logs in.
class LoginItem {
public:
    enum class Status {
        notRegistered,
        enabled,
        // Registered, but the user or the desktop has switched it off.
        requiresApproval,
        // Something is registered that the system cannot use.
        notFound,
    };

    virtual ~LoginItem() = default;

    // Both return nothing on success, an error when the change did not take.
    [[nodiscard]] virtual std::optional<Error> registerItem() = 0;
    [[nodiscard]] virtual std::optional<Error> unregisterItem() = 0;
    [[nodiscard]] virtual Status status() const = 0;
};
