#include "BuildSettings.h"
#include "Common/Storage/Network/PercentEncoding.h"
#include "DevService/DevServiceIdentity.h"
#include "DevService/DevServiceRouting.h"

#include <httplib.h>

using namespace DevServiceIdentityCoding;

namespace {


// A refusal that never goes back to a redirect nobody checked: the page says what was wrong.
void refusePage(httplib::Response& res, const std::string& reason) {
    res.status = 400;
    res.set_content("<html><body><h1>Sign-in request refused</h1><p>" + reason + "</p></body></html>",
                    "text/html; charset=utf-8");
}

void tokenError(httplib::Response& res, const std::string& error, const std::string& description) {
    res.status = 400;
    res.set_header("Cache-Control", "no-store");
    res.set_content("{\"error\":\"" + error + "\",\"error_description\":\"" + description + "\"}", "application/json");
}

std::string value(const std::map<std::string, std::string>& pairs, const char* key) {
    auto found = pairs.find(key);
    return found == pairs.end() ? std::string() : found->second;
}

bool isChallenge(std::string_view text) {
    if (text.size() != 43)
        return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return false;
    }
    return true;
}

bool hasScope(const std::string& scopes, std::string_view wanted) {
    size_t start = 0;
    while (start <= scopes.size()) {
        const size_t end = std::min(scopes.find(' ', start), scopes.size());
        if (std::string_view(scopes).substr(start, end - start) == wanted)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

bool DevServiceIdentity::answer(const httplib::Request& req, const std::string& path, const std::string& query,
                                const DevServiceUser& user, httplib::Response& res) {
    if (path != kPathPrefix && !path.starts_with(std::string(kPathPrefix) + "/"))
        return false;
    const std::string route = path.substr(kPathPrefix.size());
    if (req.method == "GET" && route == "/.well-known/openid-configuration") {
        res.set_content(discovery(), "application/json");
    } else if (req.method == "GET" && route == "/jwks") {
        res.set_content(keySet(), "application/json");
    } else if (req.method == "GET" && route == "/authorize") {
        auto parameters = parseDevServiceQuery(query);
        if (!parameters)
            refusePage(res, "The request is malformed.");
        else
            authorize(*parameters, user, res);
    } else if (req.method == "POST" && route == "/token") {
        auto form = parseDevServiceQuery(req.body);
        if (!form || req.get_header_value("Content-Type").find("application/x-www-form-urlencoded") != 0)
            tokenError(res, "invalid_request", "expected a form body");
        else
            token(*form, res);
    } else {
        res.status = 404;
        res.set_content("{\"error\":\"not_found\"}", "application/json");
    }
    return true;
}

void DevServiceIdentity::authorize(const std::map<std::string, std::string>& query, const DevServiceUser& user,
                                   httplib::Response& res) {
    const std::string clientID = value(query, "client_id");
    const std::string redirect = value(query, "redirect_uri");
    if (clientID != BuildSettings::kOAuthClientID) {
        refusePage(res, "Unknown client.");
        return;
    }
    if (!isLoopbackRedirect(redirect)) {
        refusePage(res, "The redirect must be a loopback address of this computer.");
        return;
    }
    // From here on the redirect is trusted, so the remaining faults go back to the client as OAuth errors.
    const std::string state = value(query, "state");
    auto back = [&](const std::string& parameters) {
        res.status = 302;
        res.set_header("Location", redirect + "?" + parameters + "&state=" + PercentEncoding::encode(state));
    };
    if (state.empty() || value(query, "response_type") != "code" || !hasScope(value(query, "scope"), "openid")) {
        back("error=invalid_request");
        return;
    }
    if (value(query, "code_challenge_method") != "S256" || !isChallenge(value(query, "code_challenge"))) {
        back("error=invalid_request&error_description=S256%20challenge%20required");
        return;
    }

    Grant grant{clientID, redirect, value(query, "code_challenge"), value(query, "nonce"), user, devServiceNow()};
    std::string code;
    {
        std::lock_guard lock(mutex_);
        if (denies_) {
            back("error=access_denied");
            return;
        }
        // Codes nobody redeemed in time are of no use to anybody.
        std::erase_if(grants_,
                      [](const auto& entry) { return devServiceNow() - entry.second.issuedAt > kCodeLifetime; });
        code = makeDevServiceToken("code");
        grants_[code] = std::move(grant);
    }
    back("code=" + code);
}

void DevServiceIdentity::token(const std::map<std::string, std::string>& form, httplib::Response& res) {
    if (value(form, "grant_type") != "authorization_code") {
        tokenError(res, "unsupported_grant_type", "only authorization_code");
        return;
    }
    Grant grant;
    {
        std::lock_guard lock(mutex_);
        // Single use: the code is gone whatever the outcome of this attempt.
        auto found = grants_.find(value(form, "code"));
        if (found == grants_.end()) {
            tokenError(res, "invalid_grant", "unknown or used code");
            return;
        }
        grant = std::move(found->second);
        grants_.erase(found);
    }
    if (devServiceNow() - grant.issuedAt > kCodeLifetime) {
        tokenError(res, "invalid_grant", "the code has expired");
        return;
    }
    if (value(form, "client_id") != grant.clientID || value(form, "redirect_uri") != grant.redirectURI) {
        tokenError(res, "invalid_grant", "client or redirect differs from the authorization request");
        return;
    }
    const std::string verifier = value(form, "code_verifier");
    if (verifier.size() < 43 || verifier.size() > 128 || base64URL(sha256(verifier)) != grant.challenge) {
        tokenError(res, "invalid_grant", "the code verifier does not match");
        return;
    }

    Claims claims;
    claims.issuer = issuer();
    claims.subject = grant.user.userId;
    claims.audience = grant.clientID;
    claims.issuedAt = devServiceNow();
    claims.expiresAt = claims.issuedAt + kIdTokenLifetime;
    claims.nonce = grant.nonce;
    claims.email = grant.user.email;
    claims.name = grant.user.nickname;
    const std::string idToken = sign(claims);
    const std::string accessToken = makeDevServiceToken("oauth");
    res.set_header("Cache-Control", "no-store");
    res.set_content("{\"access_token\":\"" + accessToken +
                        "\",\"token_type\":\"Bearer\",\"expires_in\":" + std::to_string(kIdTokenLifetime) +
                        ",\"scope\":\"openid email profile\",\"id_token\":\"" + idToken + "\"}",
                    "application/json");
}
