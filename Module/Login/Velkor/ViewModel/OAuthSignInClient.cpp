/*
 * Runs one browser sign-in at a time as a chain of asynchronous steps: signIn makes an Attempt,
 * discover fetches the endpoints, openBrowser waits for the redirect, receive takes the code out
 * of it and redeem trades that for an ID token. The steps share the Attempt held in attempt_, and
 * each callback first checks that its own attempt is still that one, so answers to a replaced or
 * canceled sign-in fall away. Every outcome that is reported goes through finish. The listener and
 * browser callbacks hop to the main queue before they touch this state.
 */
#include "Module/Login/Velkor/ViewModel/OAuthSignInClient.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Storage/Network/PercentEncoding.h"
#include "Common/Tools/JsonValue.h"
#include "Module/Login/Velkor/ViewModel/OAuthCoding.h"
#include "Module/Login/Velkor/ViewModel/OAuthIdToken.h"
#include "Module/Login/Velkor/ViewModel/OAuthLoopbackListener.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Workspace.h"

#include <chrono>

Error GoogleSignInError::make(Code code, std::string description) {
    return Error(std::string(domain), code, std::move(description));
}

// What one sign-in must remember between its steps. It owns the listener, so a callback stored in
// the listener may hold it only weakly. `listener` stays null until discovery has succeeded;
// `request` carries the id that cancel passes to the HTTP client and is emptied when the reply
// arrives.
struct OAuthSignInClient::Attempt {
    SignInPresenter presenter;
    Completion completion;
    std::string verifier;
    std::string state;
    std::string nonce;
    std::string redirectURI;
    std::string tokenEndpoint;
    std::unique_ptr<OAuthLoopbackListener> listener;
    std::optional<std::uint64_t> request;
};

namespace {

using Weak = std::weak_ptr<OAuthSignInClient>;

// Gives transport failures and unusable replies one shared code; only the text in parentheses
// tells them apart.
Error unavailable(const std::string& what) {
    return GoogleSignInError::make(GoogleSignInError::providerUnavailable,
                                   "The Google sign-in is not available right now (" + what + ").");
}

// Null both when the member is absent and when it is not a string, so callers need a single check.
// The text is not copied: use the pointer only while the parsed document is alive.
const std::string* stringMember(const JsonValue& value, std::string_view name) {
    const JsonValue* member = value.member(name);
    return member ? member->string() : nullptr;
}

} // namespace

OAuthSignInClient::OAuthSignInClient(Configuration configuration, std::shared_ptr<HTTPClient> http,
                                     std::shared_ptr<Workspace> workspace, std::function<std::int64_t()> now)
    : configuration_(std::move(configuration)), http_(std::move(http)), workspace_(std::move(workspace)),
      now_(std::move(now)) {
    // A clock given by the caller wins; otherwise the system clock counts whole seconds since
    // 1970, which redeem passes to the ID token check.
    if (!now_) {
        now_ = [] {
            using namespace std::chrono;
            return std::int64_t(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
        };
    }
}

OAuthSignInClient::~OAuthSignInClient() {
    cancel();
}

std::optional<int> OAuthSignInClient::listeningPort() const {
    if (attempt_ && attempt_->listener && attempt_->listener->isOpen())
        return attempt_->listener->port();
    return std::nullopt;
}

// Ends the attempt without calling its completion. attempt_ is emptied first, so a callback that
// arrives during or after the clean-up fails isCurrent and does nothing. With no attempt running
// it returns at once, which lets signIn and the destructor call it unconditionally.
void OAuthSignInClient::cancel() {
    auto attempt = std::exchange(attempt_, nullptr);
    if (!attempt)
        return;
    if (attempt->listener)
        attempt->listener->close();
    if (attempt->request && http_)
        http_->cancel(*attempt->request);
}

void OAuthSignInClient::signIn(SignInPresenter presenter, Completion completion) {
    cancel();
    auto attempt = std::make_shared<Attempt>();
    attempt->presenter = std::move(presenter);
    attempt->completion = std::move(completion);
    // 32 bytes give the 43-character verifier PKCE asks for.
    attempt->verifier = OAuthCoding::randomToken(32);
    // `state` and `nonce` both go out in the authorization URL; the listener compares the first,
    // the ID token check gets the second.
    attempt->state = OAuthCoding::randomToken(16);
    attempt->nonce = OAuthCoding::randomToken(16);
    attempt_ = attempt;
    if (attempt->verifier.empty() || attempt->state.empty() || attempt->nonce.empty()) {
        const Error error = GoogleSignInError::make(GoogleSignInError::cannotStart, "No random source.");
        // Posted rather than called, so this completion does not run inside signIn itself. The
        // attempt may have been replaced by the time the block runs, hence the look at isCurrent.
        DispatchQueue::main().async([self = Weak(shared_from_this()), attempt, error] {
            if (auto client = self.lock(); client && client->isCurrent(attempt))
                client->finish(attempt, std::nullopt, error);
        });
        return;
    }
    discover(attempt);
}

void OAuthSignInClient::send(const std::shared_ptr<Attempt>& attempt, HTTPRequest request,
                             std::function<void(OAuthSignInClient*, const HTTPResponse&)> handle) {
    // The callback keeps the attempt alive but holds the client weakly, so a pending request does
    // not prolong the client's life.
    attempt->request = http_->start(std::move(request), [self = Weak(shared_from_this()), attempt,
                                                         handle = std::move(handle)](const HTTPClient::Result& result) {
        auto client = self.lock();
        if (!client || !client->isCurrent(attempt))
            return;
        // Cleared before `handle` runs: a handler that sends again stores a new id, which a later
        // reset would wipe, and cancel must not be left with the id of a finished request.
        attempt->request.reset();
        if (const auto* error = std::get_if<Error>(&result)) {
            client->finish(attempt, std::nullopt, unavailable(error->description()));
            return;
        }
        // Status codes are not judged here; each handler tests for 200 itself.
        handle(client.get(), std::get<HTTPResponse>(result));
    });
}

void OAuthSignInClient::discover(const std::shared_ptr<Attempt>& attempt) {
    HTTPRequest request;
    request.url = configuration_.issuer + "/.well-known/openid-configuration";
    request.headers["Accept"] = "application/json";
    send(attempt, request, [attempt](OAuthSignInClient* client, const HTTPResponse& reply) {
        auto document = JsonValue::parse(reply.body);
        if (reply.statusCode != 200 || !document.ok() || !document->object()) {
            client->finish(attempt, std::nullopt, unavailable("no discovery document"));
            return;
        }
        // These point into `document`, which lives until the lambda returns; the endpoints are
        // copied into Endpoints before that.
        const std::string* issuer = stringMember(*document, "issuer");
        const std::string* authorization = stringMember(*document, "authorization_endpoint");
        const std::string* token = stringMember(*document, "token_endpoint");
        // A document that names another issuer, or endpoints outside TLS, is not the provider we were built for.
        if (!issuer || *issuer != client->configuration_.issuer || !authorization ||
            !authorization->starts_with("https://") || !token || !token->starts_with("https://")) {
            client->finish(attempt, std::nullopt, unavailable("unexpected discovery document"));
            return;
        }
        client->openBrowser(attempt, {*authorization, *token});
    });
}

void OAuthSignInClient::openBrowser(const std::shared_ptr<Attempt>& attempt, const Endpoints& endpoints) {
    attempt->tokenEndpoint = endpoints.token;
    // The listener has to run before the URL is built, because the system picks its port. Its
    // handler holds the attempt weakly: the attempt owns the listener and the listener its
    // handler, so a shared_ptr here would be a cycle that keeps all of them alive.
    auto started = OAuthLoopbackListener::start(
        attempt->state, [self = Weak(shared_from_this()), weakAttempt = std::weak_ptr(attempt)](auto parameters) {
            // The handler is called on the listener's thread, so the weak pointers are locked only
            // after the hop to the main queue.
            DispatchQueue::main().async([self, weakAttempt, parameters = std::move(parameters)]() mutable {
                auto client = self.lock();
                auto attempt = weakAttempt.lock();
                if (client && client->isCurrent(attempt))
                    client->receive(attempt, std::move(parameters));
            });
        });
    if (auto* error = std::get_if<Error>(&started)) {
        finish(attempt, std::nullopt, *error);
        return;
    }
    attempt->listener = std::move(std::get<0>(started));
    // With port 50123 the URI ends in ":50123/". redeem sends the same string again, since OAuth
    // requires the two to match.
    attempt->redirectURI = "http://127.0.0.1:" + std::to_string(attempt->listener->port()) + "/";

    // An endpoint that already has a query, say one ending in "?a=1", is continued with "&"; one
    // without gets "?". The URL carries only the hash of the verifier, not the verifier.
    const std::string url = endpoints.authorization +
                            (endpoints.authorization.find('?') == std::string::npos ? "?" : "&") +
                            PercentEncoding::query({{"client_id", configuration_.clientID},
                                                    {"redirect_uri", attempt->redirectURI},
                                                    {"response_type", "code"},
                                                    {"scope", configuration_.scope},
                                                    {"code_challenge", OAuthCoding::codeChallenge(attempt->verifier)},
                                                    {"code_challenge_method", "S256"},
                                                    {"state", attempt->state},
                                                    {"nonce", attempt->nonce}});
    Log::info("Google sign-in: waiting for the browser on 127.0.0.1:" + std::to_string(attempt->listener->port()));

    const Weak self = shared_from_this();
    // Only a failure to open matters here; success shows itself later as a request to the
    // listener.
    workspace_->openURL(url, [self, weakAttempt = std::weak_ptr(attempt)](std::optional<Error> error) {
        if (!error)
            return;
        DispatchQueue::main().async([self, weakAttempt, error] {
            auto client = self.lock();
            auto attempt = weakAttempt.lock();
            if (client && client->isCurrent(attempt))
                client->finish(attempt, std::nullopt,
                               GoogleSignInError::make(GoogleSignInError::cannotStart,
                                                       "The browser could not be opened: " + error->description()));
        });
    });
    // Nothing takes this timer back when the attempt ends, so it must find out for itself whether
    // there is still a wait to stop. With the default of 300 seconds, a redirect after 299 is in
    // time, and redeeming its code is not cut short at 300.
    DispatchQueue::main().asyncAfter(configuration_.browserTimeout, [self, weakAttempt = std::weak_ptr(attempt)] {
        auto client = self.lock();
        auto attempt = weakAttempt.lock();
        // Only a wait that is still a wait: once the callback came in, the listener is closed.
        if (client && client->isCurrent(attempt) && attempt->listener && attempt->listener->isOpen())
            client->finish(attempt, std::nullopt,
                           GoogleSignInError::make(GoogleSignInError::timedOut,
                                                   "The browser did not complete the sign-in in time."));
    });
}

void OAuthSignInClient::receive(const std::shared_ptr<Attempt>& attempt,
                                std::map<std::string, std::string> parameters) {
    attempt->listener->close();
    if (attempt->presenter.bringForward)
        attempt->presenter.bringForward();
    // `error` is looked at before `code`, so a redirect with both counts as a failure. A refusal
    // by the user gets its own code, `canceled`; other provider text is cut to 64 characters
    // before it goes into the message and the log.
    if (auto error = parameters.find("error"); error != parameters.end()) {
        if (error->second == "access_denied") {
            finish(attempt, std::nullopt,
                   GoogleSignInError::make(GoogleSignInError::canceled, "The user canceled the sign-in flow."));
        } else {
            finish(attempt, std::nullopt, unavailable("the provider answered " + error->second.substr(0, 64)));
        }
        return;
    }
    auto code = parameters.find("code");
    if (code == parameters.end() || code->second.empty()) {
        finish(attempt, std::nullopt, unavailable("no authorization code"));
        return;
    }
    redeem(attempt, code->second);
}

// The provider hashes code_verifier and compares it with the code_challenge sent by openBrowser,
// so a code is of no use without the verifier of this attempt.
void OAuthSignInClient::redeem(const std::shared_ptr<Attempt>& attempt, const std::string& code) {
    HTTPRequest request;
    request.method = HTTPMethod::post;
    request.url = attempt->tokenEndpoint;
    request.headers["Content-Type"] = "application/x-www-form-urlencoded";
    request.headers["Accept"] = "application/json";
    request.body = PercentEncoding::query({{"grant_type", "authorization_code"},
                                           {"code", code},
                                           {"redirect_uri", attempt->redirectURI},
                                           {"client_id", configuration_.clientID},
                                           {"code_verifier", attempt->verifier}});
    send(
        attempt, request, [attempt](OAuthSignInClient* client, const HTTPResponse& reply) {
            auto document = JsonValue::parse(reply.body);
            const std::string* idToken = document.ok() ? stringMember(*document, "id_token") : nullptr;
            if (reply.statusCode != 200 || !idToken) {
                // The provider's own `error` text is preferred; without one the status is
                // reported, so a 500 with a body that is not JSON gives "status 500".
                const std::string* reason = document.ok() ? stringMember(*document, "error") : nullptr;
                client->finish(attempt, std::nullopt,
                               unavailable(reason ? "the code was refused: " + reason->substr(0, 64)
                                                  : "status " + std::to_string(reply.statusCode)));
                return;
            }
            const OAuthIdToken::Expected expected{client->configuration_.issuer, client->configuration_.clientID,
                                                  attempt->nonce};
            // A value here is the reason for refusing the token and goes to the caller unchanged;
            // an empty result means it passed.
            if (auto refused = OAuthIdToken::check(*idToken, expected, client->now_())) {
                client->finish(attempt, std::nullopt, *refused);
                return;
            }
            client->finish(attempt, *idToken, std::nullopt);
        });
}

// Reports at most once per attempt: the first call empties attempt_, so a second one for the same
// attempt stops at the check. Emptying it before the completion runs also lets the completion call
// signIn again without losing the new attempt.
void OAuthSignInClient::finish(const std::shared_ptr<Attempt>& attempt, std::optional<std::string> idToken,
                               std::optional<Error> error) {
    if (!isCurrent(attempt))
        return;
    attempt_.reset();
    if (attempt->listener)
        attempt->listener->close();
    if (error)
        Log::info("Google sign-in ended: " + error->description());
    if (attempt->completion)
        attempt->completion(std::move(idToken), std::move(error));
}
