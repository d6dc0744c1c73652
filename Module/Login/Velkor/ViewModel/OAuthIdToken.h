#pragma once

#include "Platform/Error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The claims of an ID token this client relies on. The signature is the service's to check: the token came
// straight from the provider over TLS, and only the service signs anybody in with it.
class OAuthIdToken final {
public:
    struct Expected {
        std::string issuer;
        std::string clientID;
        std::string nonce;
    };

    OAuthIdToken() = delete;

    // Nothing when the token is a JWT of this attempt that has not expired at `now` (seconds since 1970);
    // otherwise the reason, as an error of the sign-in client. The reason never quotes the token.
    [[nodiscard]] static std::optional<Error> check(std::string_view token, const Expected& expected, std::int64_t now);
};
