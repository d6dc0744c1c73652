/*
 * Stands in for the Google sign-in by counting calls and keeping the last presenter and
 * completion, which answer() later runs.
 */
#pragma once

#include "Module/Login/Velkor/ViewModel/GoogleSignInClient.h"

#include <gtest/gtest.h>
#include <utility>

// A sign-in client that answers only when the test says so.
class FakeSignInClient final : public GoogleSignInClient {
public:
    void signIn(SignInPresenter presenter, Completion completion) override {
        ++signIns;
        lastPresenter = std::move(presenter);
        pending = std::move(completion);
    }
    void cancel() override {
        ++cancels;
        pending = nullptr;
    }
    void answer(std::optional<std::string> token, std::optional<Error> error) {
        // Pending is emptied before the call, so a completion that starts another sign-in keeps
        // its new one.
        auto completion = std::exchange(pending, nullptr);
        ASSERT_TRUE(completion);
        completion(std::move(token), std::move(error));
    }

    int signIns = 0;
    int cancels = 0;
    SignInPresenter lastPresenter;
    Completion pending;
};
