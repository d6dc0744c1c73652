#include "Common/Storage/Network/HTTPClient.h"

#include <gtest/gtest.h>

namespace {

using Attempt = HTTPClient::FailedAttempt;
using Failure = Attempt::Failure;

TEST(SendAgain, OnlyARequestLostOnAReusedConnectionBeforeAnyAnswerGoesOnceMore) {
    struct Case {
        HTTPMethod method;
        Failure failure;
        bool reused;
        bool answerStarted;
        bool sentBefore;
        bool again;
    };
    const Case cases[] = {
        // The sending broke off: the service cannot have taken the request whole, whatever its method.
        {HTTPMethod::post, Failure::sending, true, false, false, true},
        {HTTPMethod::get, Failure::sending, true, false, false, true},
        // Sent whole, then nothing came: only a request that may be taken twice.
        {HTTPMethod::get, Failure::receiving, true, false, false, true},
        {HTTPMethod::put, Failure::receiving, true, false, false, true},
        {HTTPMethod::delete_, Failure::receiving, true, false, false, true},
        {HTTPMethod::post, Failure::receiving, true, false, false, false},
        // A fresh connection that fails is the network's failure.
        {HTTPMethod::get, Failure::sending, false, false, false, false},
        // Part of an answer came: the service had the request.
        {HTTPMethod::get, Failure::receiving, true, true, false, false},
        // Once only.
        {HTTPMethod::post, Failure::sending, true, false, true, false},
        // Time-outs, refused certificates and the like are never sent again.
        {HTTPMethod::get, Failure::other, true, false, false, false},
    };
    for (const auto& c : cases) {
        const Attempt attempt{c.method, c.failure, c.reused, c.answerStarted, c.sentBefore};
        EXPECT_EQ(HTTPClient::sendsAgain(attempt), c.again)
            << methodName(c.method) << " failure " << int(c.failure) << " reused " << c.reused << " answer "
            << c.answerStarted << " before " << c.sentBefore;
    }
}

} // namespace
