#pragma once

#include <optional>
#include <string>

// Where the service lives. Each value is read once per process, on first use: the build settings, unless the
// development overrides VELKOR_SERVICE_URL (both addresses) and VELKOR_CA_FILE are set.
class Environment final {
public:
    Environment() = delete;

    // The service's main API host: an https address without a path and without a trailing "/".
    [[nodiscard]] static const std::string& baseURL();
    // The twin of the same service reachable over IPv4 only.
    [[nodiscard]] static const std::string& ipv4BaseURL();
    // A PEM file trusted in addition to the system store, for a service with a private CA.
    [[nodiscard]] static const std::optional<std::string>& extraCAFile();
    // The OpenID provider of the Google sign-in (its discovery document lies below it); under the service override,
    // the service's origin + "/oauth".
    [[nodiscard]] static const std::string& oauthIssuer();
    [[nodiscard]] static const std::string& oauthClientID();
    // The service's web site (agreements, help pages), without a trailing "/"; under the override, the service.
    [[nodiscard]] static const std::string& webSiteURL();
    // The web site's host name as the texts name it (a build setting; never overridden).
    [[nodiscard]] static const std::string& webSiteHost();
    // The message centre's page: https, the service's web host, path "/message-center"; under the override, on the
    // service.
    [[nodiscard]] static const std::string& messageCenterURL();
    // Never logged or shown.
    [[nodiscard]] static const std::string& requestSigningKey();
};
