#pragma once

#include "DevService/DevServiceAccount.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

// The identity provider DevService plays for the Google sign-in, under /oauth: discovery, an authorization
// endpoint that approves the demo user without a page (or denies, when a test asks), a token endpoint that redeems
// a single-use code against its PKCE verifier, and the key set. ID tokens are RS256-signed with a key made at start,
// so no key lives in the repository. Thread-safe.
class DevServiceIdentity final {
public:
    static constexpr std::string_view kPathPrefix = "/oauth";
    static constexpr int64_t kCodeLifetime = 60;
    static constexpr int64_t kIdTokenLifetime = 600;

    // What an ID token says about the user, checked or to be signed.
    struct Claims {
        std::string issuer;
        std::string subject;
        std::string audience;
        int64_t issuedAt = 0;
        int64_t expiresAt = 0;
        std::string nonce;
        std::string email;
        std::string name;
    };

    DevServiceIdentity();
    ~DevServiceIdentity();
    DevServiceIdentity(const DevServiceIdentity&) = delete;
    DevServiceIdentity& operator=(const DevServiceIdentity&) = delete;

    // False when the signing key could not be made.
    [[nodiscard]] bool valid() const { return key_ != nullptr; }
    // The service's origin + "/oauth"; set once the port is known.
    void setIssuer(std::string issuer);
    [[nodiscard]] std::string issuer() const;

    // Denies every authorization request as the user would (error=access_denied) until switched back.
    void setDenies(bool denies);

    // Answers a request under /oauth; false for any other path.
    bool answer(const httplib::Request& req, const std::string& path, const std::string& query,
                const DevServiceUser& user, httplib::Response& res);

    // A signed ID token for the claims; tests mint tokens with it.
    [[nodiscard]] std::string sign(const Claims& claims) const;
    // The claims of a token whose signature, issuer, audience and expiry hold at `now`; nothing otherwise.
    [[nodiscard]] std::optional<Claims> verify(std::string_view token, std::string_view audience, int64_t now) const;

private:
    struct Grant {
        std::string clientID;
        std::string redirectURI;
        std::string challenge;
        std::string nonce;
        DevServiceUser user;
        int64_t issuedAt = 0;
    };

    void authorize(const std::map<std::string, std::string>& query, const DevServiceUser& user, httplib::Response& res);
    void token(const std::map<std::string, std::string>& form, httplib::Response& res);
    [[nodiscard]] std::string discovery() const;
    [[nodiscard]] std::string keySet() const;

    std::shared_ptr<EVP_PKEY> key_;
    mutable std::mutex mutex_;
    std::string issuer_;
    bool denies_ = false;
    std::map<std::string, Grant> grants_;
};

namespace DevServiceIdentityCoding {
[[nodiscard]] std::string base64URL(std::string_view bytes);
[[nodiscard]] std::optional<std::string> fromBase64URL(std::string_view text);
[[nodiscard]] std::string sha256(std::string_view bytes);
// A loopback redirect the way native clients register it: http://127.0.0.1:<port>/ with a real port.
[[nodiscard]] bool isLoopbackRedirect(std::string_view uri);
} // namespace DevServiceIdentityCoding
