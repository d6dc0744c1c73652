#pragma once

#include "Common/Storage/Network/HTTPRequest.h"
#include "Common/Storage/Network/HTTPResponse.h"
#include "Module/Login/Velkor/ViewModel/GoogleSignInClient.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class HTTPClient;
class Workspace;

// The Google sign-in as an OAuth 2.0 / OpenID Connect code flow for a desktop program: the endpoints come from the
// issuer's discovery document; each attempt listens on a loopback port for the redirect, protects the code with
// PKCE (S256) and a random `state`, binds the ID token to a random `nonce`, and opens the authorization page in the
// user's browser. The code is redeemed with the verifier; the ID token's issuer, audience, nonce and expiry are
// checked before it is handed on. None of the code, verifier, `state` or tokens is ever logged.
class OAuthSignInClient final : public GoogleSignInClient, public std::enable_shared_from_this<OAuthSignInClient> {
public:
    struct Configuration {
        std::string issuer;
        std::string clientID;
        std::string scope = "openid email profile";
        // How long the browser has to answer (dispatch clock).
        double browserTimeout = 300;
    };

    OAuthSignInClient(Configuration configuration, std::shared_ptr<HTTPClient> http,
                      std::shared_ptr<Workspace> workspace, std::function<std::int64_t()> now = {});
    ~OAuthSignInClient() override;

    void signIn(SignInPresenter presenter, Completion completion) override;
    void cancel() override;

    // The port the current attempt waits on; nothing before the listener runs or after it closed.
    [[nodiscard]] std::optional<int> listeningPort() const;

private:
    struct Attempt;
    struct Endpoints {
        std::string authorization;
        std::string token;
    };

    // Sends a request of the attempt; `handle` gets the reply only while the attempt is the current one, and a
    // transport failure ends the attempt.
    void send(const std::shared_ptr<Attempt>& attempt, HTTPRequest request,
              std::function<void(OAuthSignInClient*, const HTTPResponse&)> handle);
    void discover(const std::shared_ptr<Attempt>& attempt);
    void openBrowser(const std::shared_ptr<Attempt>& attempt, const Endpoints& endpoints);
    void receive(const std::shared_ptr<Attempt>& attempt, std::map<std::string, std::string> parameters);
    void redeem(const std::shared_ptr<Attempt>& attempt, const std::string& code);
    void finish(const std::shared_ptr<Attempt>& attempt, std::optional<std::string> idToken,
                std::optional<Error> error);
    [[nodiscard]] bool isCurrent(const std::shared_ptr<Attempt>& attempt) const {
        return attempt && attempt == attempt_;
    }

    Configuration configuration_;
    std::shared_ptr<HTTPClient> http_;
    std::shared_ptr<Workspace> workspace_;
    std::function<std::int64_t()> now_;
    std::shared_ptr<Attempt> attempt_;
};
