#pragma once

#include "Platform/Error.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The window a sign-in is presented over; the client brings it forward once the browser has answered.
struct SignInPresenter {
    std::function<void()> bringForward;
};

// Signs a user in to a Google account and answers with the account's ID token. One attempt at a time.
class GoogleSignInClient {
public:
    // Exactly one of the two on an answer; neither when the attempt ended without a user. Called on the main queue,
    // never inside signIn, and not at all after cancel().
    using Completion = std::function<void(std::optional<std::string> idToken, std::optional<Error> error)>;

    virtual ~GoogleSignInClient() = default;

    // Starts an attempt; an attempt still running is cancelled first.
    virtual void signIn(SignInPresenter presenter, Completion completion) = 0;
    // Ends a running attempt silently: its answer is dropped.
    virtual void cancel() = 0;
};

namespace GoogleSignInError {
inline constexpr std::string_view domain = "com.velkor.GoogleSignIn";
enum Code : int {
    unknown = -1,
    // The provider could not be reached or answered with something else than expected.
    providerUnavailable = -4,
    // The user declined at the provider.
    canceled = -5,
    // Nobody answered in the browser within the wait.
    timedOut = -6,
    // The ID token did not belong to this attempt.
    invalidToken = -7,
    // The redirect listener or the browser could not be started.
    cannotStart = -8,
};
[[nodiscard]] Error make(Code code, std::string description);
} // namespace GoogleSignInError
