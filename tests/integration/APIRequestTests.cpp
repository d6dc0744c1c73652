/*
 * Sends real API requests to a shared service and checks what travels, how replies and failures
 * are decoded, and what reaches the log. A test usually signs in, plants a fault through the
 * service's hook, sends the request and waits for it with expectValue or expectError. Faults have
 * to be planted before the request they are meant for. The hook's record of requests and
 * connections then shows the service's side, while apiErrorLines and signOuts show the client's.
 */
#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Common/Storage/Network/Plugins/SignPlugin.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"
#include "Common/Storage/Network/Response/DravinResponse.h"
#include "Common/Storage/Network/Response/JoinRoomResponse.h"
#include "Common/Storage/Network/Response/UserInfoResponse.h"
#include "tests/integration/APITestSupport.h"

namespace {

using Devices = DataResponse<DevicesResponse>;

// Adds nothing to the fixture; it only gives these tests their own suite name.
class APIRequest : public APIIntegrationTest {};

TEST_F(APIRequest, SignedRequestIsAcceptedAndItsReplyDecoded) {
    signIn();
    auto reply = expectValue<Devices>(API::getDeviceList());
    EXPECT_EQ(reply.code, 0);
    EXPECT_GE(reply.data.bindedDevices.size(), 5u);
    EXPECT_EQ(reply.data.othersSharedDevices.size(), 2u);
    // The hook's list grows with each request, so the last entry is the one just answered.
    const auto sent = sharedDevService().hook().requests().back();
    EXPECT_EQ(sent.headers.at("authorization"), "Bearer demo-token");
    EXPECT_EQ(sent.headers.at("x-param-user-id"), "10001");
    // Only the length of the signature is checked here. That its value is right shows in the
    // accepted reply above, since the next test has a wrong one refused.
    EXPECT_EQ(sent.headers.at("x-param-sign").size(), 64u);
    EXPECT_TRUE(apiErrorLines().empty());
}

// Builds its own client and provider, because the key belongs to the plugin and the raw HTTP
// result is wanted instead of a decoded one.
TEST_F(APIRequest, AWrongSignatureIsRefusedByTheService) {
    signIn();
    HTTPClient::Options options;
    // A client made here knows nothing of the service's certificate file until it is told.
    options.extraCAFile = sharedDevService().caFile().string();
    APIProvider provider(std::make_shared<HTTPClient>(options),
                         {std::make_shared<SignPlugin>("ZZZZZZZZZZZZZZZZZZZZZZZZ")});
    std::optional<HTTPClient::Result> result;
    provider.request(API::getDeviceList(), DispatchQueue::main(), [&](const HTTPClient::Result& r) { result = r; });
    ASSERT_TRUE(testLoop().runUntil([&] { return result.has_value(); }));
    // Index 0 holds a response and is asserted before std::get<0>, which throws on the other
    // alternative. The refusal thus arrives as an ordinary response with status 403, not as a
    // transport error.
    ASSERT_EQ(result->index(), 0u);
    EXPECT_EQ(std::get<0>(*result).statusCode, 403);
    EXPECT_NE(std::get<0>(*result).body.find("\"code\":1001"), std::string::npos);
}

// The fault serves one request with a server error, yet the device list is still expected to
// decode: the body decides, not the HTTP status.
TEST_F(APIRequest, StatusIsNotValidated) {
    signIn();
    sharedDevService().hook().addFault(
        {.kind = DevServiceFault::Kind::serverError, .path = "/api/v1/device/list", .times = 1});
    auto reply = expectValue<Devices>(API::getDeviceList());
    EXPECT_FALSE(reply.data.bindedDevices.empty());
}

TEST_F(APIRequest, EnvelopeFailures) {
    struct Case {
        std::string body;
        int status;
        std::string domain;
        int code;
    };
    // The 4040 body has no data either, but is expected to give the service's own code and not
    // keyNotFound, so a non-zero code is judged before data is asked for. The 503 page and the
    // empty 200 body end in the same dataCorrupted, again whatever the status.
    const Case cases[] = {
        {R"({"code":0,"data":{}})", 200, std::string(json::kDecodingErrorDomain), json::keyNotFound},
        {R"({"code":4040,"msg":"m"})", 200, std::string(APIError::domain), 4040},
        {"<html>busy</html>", 503, std::string(json::kDecodingErrorDomain), json::dataCorrupted},
        {"", 200, std::string(json::kDecodingErrorDomain), json::dataCorrupted},
        // The envelope passes, the record does not.
        {R"({"code":0,"msg":"ok","data":{"my_binded_devices":[]}})", 200, std::string(json::kDecodingErrorDomain),
         json::keyNotFound},
    };
    signIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        sharedDevService().hook().addFault(
            {.kind = DevServiceFault::Kind::reply, .status = c.status, .body = c.body, .times = 1});
        // The log keeps the lines of earlier rounds, so each round counts from where it started:
        // the third case begins at 2 and must end at 3.
        const size_t linesBefore = apiErrorLines().size();
        Error error = expectError<Devices>(API::getDeviceList());
        EXPECT_TRUE(error.is(c.domain, c.code)) << error.domain() << " " << error.code() << " " << error.description();
        const auto lines = apiErrorLines();
        ASSERT_EQ(lines.size(), linesBefore + 1);
        EXPECT_EQ(lines.back(), "API-error:/api/v1/device/list--" + error.description());
    }
    // None of these failures may end the session, the unknown code 4040 included.
    EXPECT_EQ(signOuts, 0);
}

TEST_F(APIRequest, UnknownCodeKeepsItsCodeAndMessage) {
    sharedDevService().hook().addFault(
        {.kind = DevServiceFault::Kind::reply, .status = 200, .body = R"({"code":4040,"msg":"m"})", .times = 1});
    Error error = expectError<BaseResponse>(API::fetch());
    const APIError* api = APIError::from(error);
    // The pointer is null when the error is not an API error, so this must stop the test before
    // the lines below read through it.
    ASSERT_TRUE(api);
    EXPECT_EQ(api->kind(), APIErrorCase::unknown);
    EXPECT_EQ(api->serviceCode(), 4040);
    EXPECT_EQ(error.description(), "m");
    // The two numbers are kept apart: 4040 comes from the body, 200 from the HTTP reply.
    EXPECT_EQ(api->statusCode(), 200);
}

TEST_F(APIRequest, RefusedTokenSignsOutOnceBeforeTheRejection) {
    signIn();
    sharedDevService().hook().revokeToken("demo-token");
    // Starts at -1 so that a handler that never ran differs from one that ran before any sign-out,
    // which would leave 0.
    int signOutsWhenRejected = -1;
    auto promise = makeAPIRequest<Devices>(API::getDeviceList());
    auto observed = promise.catchError([&](const Error&) { signOutsWhenRejected = signOuts; });
    auto result = await(promise);
    ASSERT_EQ(result.index(), 1u);
    EXPECT_EQ(kindOf(std::get<1>(result)), APIErrorCase::tokenWrongOrExpired);
    // Lets work still queued on the loop finish first, so that a late second sign-out would be
    // counted.
    testLoop().drain();
    EXPECT_EQ(signOutsWhenRejected, 1);
    EXPECT_EQ(signOuts, 1);
    EXPECT_EQ(apiErrorLines().size(), 1u);

    // Signed out now: the same code only rejects.
    EXPECT_EQ(kindOf(expectError<DataResponse<UserInfoResponse>>(API::getUserInfo())),
              APIErrorCase::tokenWrongOrExpired);
    // The first sign-out cleared the token and the user ID; the second refusal adds a log line but
    // no sign-out.
    EXPECT_EQ(signOuts, 1);
    EXPECT_EQ(apiErrorLines().size(), 2u);
}

// Steps the clock to just before and just after each limit. For 1.0 the request must be pending at
// 0.99 and rejected at 1.01.
TEST_F(APIRequest, TimeOutsOfTheDispatchClock) {
    struct Case {
        API target;
        double seconds;
    };
    const Case cases[] = {
        {API::fetchForce(), 1.0}, {API::createRoom(), 30.0}, {API::getDeviceList(), HTTPClient::kDefaultTimeout}};
    signIn();
    // Names no path, so it holds all three targets, and it stays in force until clearFaults at the
    // end.
    sharedDevService().hook().addFault({.kind = DevServiceFault::Kind::delay, .seconds = 60});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.path());
        auto promise = makeAPIRequest<BaseResponse>(c.target);
        // The request reached the service: the connect limit is behind it.
        ASSERT_TRUE(testLoop().runUntil([] { return sharedDevService().hook().heldRequests() == 1; }));
        testLoop().advance(c.seconds - 0.01);
        EXPECT_TRUE(promise.isPending());
        testLoop().advance(0.02);
        ASSERT_FALSE(promise.isPending());
        EXPECT_TRUE(promise.error()->is(HTTPClientError::domain, HTTPClientError::timedOut));
        EXPECT_EQ(apiErrorLines().back(), "API-error:" + c.target.path() + "--" + promise.error()->description());
        // The held request has to be gone before the next round, or that round's wait for exactly
        // one held request would count the old one.
        sharedDevService().hook().releaseDelayed();
        ASSERT_TRUE(testLoop().runUntil([] { return sharedDevService().hook().heldRequests() == 0; }));
    }
    sharedDevService().hook().clearFaults();
}

TEST_F(APIRequest, ADelayedReplyWithinTheTimeOutArrives) {
    sharedDevService().hook().addFault(
        {.kind = DevServiceFault::Kind::delay, .path = "/api/v1/tool/feedback_3rd/configure", .seconds = 0.05});
    auto reply = expectValue<DataResponse<DravinResponse>>(API::feedbackConfigure());
    EXPECT_FALSE(reply.data.token.empty());
}

TEST_F(APIRequest, DroppedConnectionRejectsWithTheTransportError) {
    sharedDevService().hook().addFault({.kind = DevServiceFault::Kind::drop, .times = 1});
    Error error = expectError<BaseResponse>(API::keyMapping());
    // Only the domain is checked; which transport code a dropped connection gives is left open.
    EXPECT_TRUE(error.is(HTTPClientError::domain));
    EXPECT_EQ(apiErrorLines().size(), 1u);
}

TEST_F(APIRequest, PathArgumentsTravelAsOneSegment) {
    signIn();
    // Unencoded, "a/b" would reach another endpoint; encoded it is just an unknown device.
    EXPECT_EQ(kindOf(expectError<BaseResponse>(API::deviceDetail("a/b"))), APIErrorCase::deviceNotExist);
    // The hook records the path still encoded, so %2F shows that the slash never split the
    // segment.
    EXPECT_EQ(sharedDevService().hook().requests().back().path, "/api/v1/device/a%2Fb/detail");
}

TEST_F(APIRequest, APathArgumentThatWouldMoveThePathIsNeverSent) {
    signIn();
    Error error = expectError<BaseResponse>(API::deviceUnbind(".."));
    EXPECT_TRUE(error.is(APIRequestError::domain, APIRequestError::invalidPathArgument));
    // The client itself rejects the argument, so nothing reaches the service, yet the failure is
    // logged like any other.
    EXPECT_TRUE(sharedDevService().hook().requests().empty());
    EXPECT_EQ(apiErrorLines().size(), 1u);
}

// The service closed the kept-alive connection while a firewall dropped every packet, so the client never heard of
// it: what is written into it stays unanswered. The home connection's room, asked for again after its link was lost,
// is still answered at once rather than at its time-out.
TEST_F(APIRequest, TheRoomIsAskedForOnANewConnectionNotOnOneTheNetworkTookAway) {
    signIn();
    (void)expectValue<BaseResponse>(API::keyMapping());
    // Counted after the first request, which leaves an open connection behind for the fault to
    // take away.
    const size_t before = sharedDevService().hook().connectionCount();
    sharedDevService().hook().addFault({.kind = DevServiceFault::Kind::lostConnections, .seconds = 60});
    auto room = makeAPIRequest<DataResponse<JoinRoomResponse>>(API::createRoom());
    ASSERT_TRUE(testLoop().runUntil([&] { return !room.isPending(); }));
    ASSERT_TRUE(room.value().has_value()) << room.error()->description();
    EXPECT_FALSE(room.value()->data.token.empty());
    // Exactly one more: the lost connection is replaced once.
    EXPECT_EQ(sharedDevService().hook().connectionCount(), before + 1);
}

TEST_F(APIRequest, RequestsShareOneKeptAliveConnection) {
    signIn();
    // The first request may open the connection; the rest reuse it.
    (void)expectValue<BaseResponse>(API::keyMapping());
    const size_t before = sharedDevService().hook().connectionCount();
    for (int i = 0; i < 5; ++i)
        (void)expectValue<BaseResponse>(API::getUnreadMessage());
    EXPECT_EQ(sharedDevService().hook().connectionCount(), before);
}

} // namespace
