/*
 * Fixture for tests that send requests through the real API layer. SetUp resets the shared service
 * and swaps the process-wide preferences, locale, log and user session for ones the test owns;
 * TearDown puts them back. Tests steer the session through token and userID, and the expect
 * helpers run the test loop until a request settles.
 */
#pragma once

#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Platform/Locale.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"
#include "Platform/fake/FakeSystemLog.h"
#include "tests/integration/SharedDevService.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The real request layer against the shared DevService, with a user record the test controls, in-memory
// preferences and logging into a fake system log.
class APIIntegrationTest : public testing::Test {
protected:
    void SetUp() override {
        resetDevService();
        Preferences::setStandard(preferences);
        Locale::setCurrentForTesting(Locale{"en", "US"});
        LogSetup setup;
        setup.logsDirectory = scratch / "Logs";
        setup.systemLog = systemLog;
        Log::setup(setup);
        // The callbacks read the members on each call, so changing token is enough to sign in or
        // out. They hold this, which is why TearDown installs an empty session before the fixture
        // is destroyed.
        APIUserSession::install({.token = [this] { return token; },
                                 .userID = [this] { return userID; },
                                 .selectedLanguage = [] { return std::string("English"); },
                                 .signOutEverywhere =
                                     [this] {
                                         ++signOuts;
                                         token.reset();
                                         userID.reset();
                                     }});
    }

    void TearDown() override {
        sharedDevService().hook().clearFaults();
        APIUserSession::install({});
        Log::shutdown();
        Locale::setCurrentForTesting(std::nullopt);
        Preferences::setStandard(nullptr);
    }

    void signIn() {
        token = "demo-token";
        userID = "10001";
    }

    // Gives the value at index 0 or the error at index 1. A promise that never settles fails the
    // test and comes back as a made-up "Test" error, so callers always have a result to read.
    template <class T> static typename Promise<T>::Result await(const Promise<T>& promise) {
        EXPECT_TRUE(testLoop().runUntil([&] { return !promise.isPending(); }));
        if (auto value = promise.value())
            return *value;
        return promise.error().value_or(Error("Test", 0, "still pending"));
    }

    // The value of a request that must succeed.
    template <class T> T expectValue(const API& target) {
        auto result = await(makeAPIRequest<T>(target));
        // Reports the failure and returns a default T, so the caller runs on with an empty value;
        // T must be default constructible.
        if (result.index() == 1) {
            ADD_FAILURE() << target.path() << ": " << std::get<1>(result).description();
            return T{};
        }
        return std::get<0>(result);
    }

    // The error of a request that must fail.
    template <class T> Error expectError(const API& target) {
        auto result = await(makeAPIRequest<T>(target));
        if (result.index() == 0) {
            ADD_FAILURE() << target.path() << " succeeded";
            return Error();
        }
        return std::get<1>(result);
    }

    // Scans the whole log, so the count covers everything since SetUp.
    [[nodiscard]] std::vector<std::string> apiErrorLines() const {
        std::vector<std::string> lines;
        for (const auto& message : systemLog->messages()) {
            if (message.starts_with("API-error:"))
                lines.push_back(message);
        }
        return lines;
    }

    // An error of another kind fails the test here, so the unknown returned for it cannot pass
    // unnoticed.
    static APIErrorCase kindOf(const Error& error) {
        const APIError* api = APIError::from(error);
        EXPECT_TRUE(api) << error.domain() << " " << error.description();
        return api ? api->kind() : APIErrorCase::unknown;
    }

    std::optional<std::string> token;
    std::optional<std::string> userID;
    // Raised by the session's sign-out callback, which also clears both credentials.
    int signOuts = 0;
    ScratchFolder scratch;
    std::shared_ptr<FakeSystemLog> systemLog = std::make_shared<FakeSystemLog>();
    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
};
