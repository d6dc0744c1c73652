#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/BaseError.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/DravinResponse.h"
#include "Common/Storage/Network/ResponseEnvelope.h"
#include "DevService/DevServiceCode.h"

#include <gtest/gtest.h>
#include <string>

namespace {

HTTPResponse reply(std::string body, int status = 200) {
    return HTTPResponse{status, {}, std::move(body)};
}

TEST(Envelope, SuccessPassesWhateverTheStatus) {
    for (int status : {200, 404, 500}) {
        auto checked = checkResponseEnvelope(reply(R"({"code":0,"msg":"","data":{"x":1}})", status));
        ASSERT_TRUE(checked.ok());
        EXPECT_EQ(checked->statusCode, status);
    }
}

TEST(Envelope, ABodyThatIsNoEnvelopeIsADecodingError) {
    for (const char* body : {"", "<html>oops</html>", R"({"code":0,"data":{}})", R"({"code":"0","msg":"ok"})",
                             R"({"code":0.5,"msg":"ok"})", R"([{"code":0,"msg":"ok"}])", R"({"code":0,"msg":null})"}) {
        auto checked = checkResponseEnvelope(reply(body));
        ASSERT_FALSE(checked.ok()) << body;
        EXPECT_TRUE(checked.error().is(json::kDecodingErrorDomain)) << body;
        EXPECT_FALSE(APIError::from(checked.error()));
    }
}

TEST(Envelope, ANonZeroCodeBecomesTheAPIErrorOfTheCodeCarryingTheReply) {
    auto checked = checkResponseEnvelope(reply(R"({"code":4040,"msg":"m"})", 200));
    ASSERT_FALSE(checked.ok());
    const Error& error = checked.error();
    EXPECT_TRUE(error.is(APIError::domain, 4040));
    EXPECT_EQ(error.description(), "m");
    const APIError* api = APIError::from(error);
    ASSERT_TRUE(api);
    EXPECT_EQ(api->kind(), APIErrorCase::unknown);
    EXPECT_EQ(api->serviceCode(), 4040);
    EXPECT_EQ(api->statusCode(), 200);
}

TEST(APIErrorCodes, EveryCodeHasItsCase) {
    namespace Service = DevServiceCode;
    // The codes DevService answers with, by its own names, then the ones only the real service sends.
    const std::pair<int64_t, APIErrorCase> codes[] = {
        {Service::paraError, APIErrorCase::paraError},
        {Service::objectNotExit, APIErrorCase::objectNotExit},
        {Service::incorrectVerificationCode, APIErrorCase::incorrectVerificationCode},
        {Service::deviceCannotConnectSelf, APIErrorCase::deviceCannotConnectSelf},
        {Service::passCodeError, APIErrorCase::passCodeError},
        {Service::tokenWrongOrExpired, APIErrorCase::tokenWrongOrExpired},
        {Service::appAreLatestVersion, APIErrorCase::appAreLatestVersion},
        {Service::deviceNotExist, APIErrorCase::deviceNotExist},
        {Service::deviceOffline, APIErrorCase::deviceOffline},
        {Service::deviceInControl, APIErrorCase::deviceInControl},
        {Service::wakeOnLanNoDevice, APIErrorCase::wakeOnLanNoDevice},
        {1111, APIErrorCase::smsSendingError},
        {1112, APIErrorCase::verificationCodeSend},
        {2006, APIErrorCase::controlledOldVersionA},
        {2007, APIErrorCase::controlledOldVersionB},
        {-1, APIErrorCase::unknown},
        {1003, APIErrorCase::unknown},
    };
    for (const auto& [code, kind] : codes) {
        auto error = APIError::make(code, "m");
        ASSERT_TRUE(error) << code;
        EXPECT_EQ(error->kind(), kind) << code;
        EXPECT_EQ(error->serviceCode(), code);
    }
    EXPECT_FALSE(APIError::make(0, "ok"));
}

TEST(APIErrorDetails, AreReadFromTheCarriedReply) {
    const std::string body =
        R"({"code":1001,"msg":"M","data":{"detail":[{"loc":["body","mobile"],"msg":"field required","type":"t"}]}})";
    auto checked = checkResponseEnvelope(reply(body, 422));
    ASSERT_FALSE(checked.ok());
    const APIError* error = APIError::from(checked.error());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), APIErrorCase::paraError);
    EXPECT_EQ(error->description(), "M");
    EXPECT_EQ(error->code(), 1001);
    EXPECT_EQ(error->msg(), "M");
    EXPECT_EQ(error->statusCode(), 422);
    auto data = error->data();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->detail.size(), 1u);
    EXPECT_EQ(data->detail[0].loc, (std::vector<std::string>{"body", "mobile"}));
    EXPECT_EQ(data->detail[0].msg, "field required");
    EXPECT_EQ(data->detail[0].type, "t");
}

TEST(APIErrorDetails, DataOfAnotherFormLeavesDetailsEmpty) {
    auto error = APIError::make(1001, "m", reply(R"({"code":1001,"msg":"m","data":"text"})"));
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->data());
    EXPECT_EQ(error->code(), 1001);
}

TEST(APIErrorDetails, TheBodyIsReadAgainNotTheCarriedCode) {
    // The case was made from 1120, the body says something else.
    auto error = APIError::make(1120, "m", reply(R"({"code":7.0,"msg":3})"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), APIErrorCase::tokenWrongOrExpired);
    EXPECT_EQ(error->code(), 7);
    EXPECT_FALSE(error->msg());
    EXPECT_TRUE(error->responseJSON());
    EXPECT_FALSE(APIError::make(1, "m", reply(R"({"code":1.5})"))->code());
    EXPECT_TRUE(APIError::make(1, "m", reply("\"text\""))->responseJSON());
}

TEST(APIErrorDetails, WithoutAReplyNothingIsRead) {
    auto error = APIError::make(2003, "offline");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), "offline");
    EXPECT_FALSE(error->responseJSON());
    EXPECT_FALSE(error->code());
    EXPECT_FALSE(error->msg());
    EXPECT_FALSE(error->data());
    EXPECT_FALSE(error->statusCode());
    EXPECT_FALSE(APIError::make(2003, "x", reply(""))->responseJSON());
}

TEST(EnvelopeRecords, DataMustBePresent) {
    EXPECT_TRUE(json::decode<BaseResponse>(R"({"code":0,"msg":""})").ok());
    EXPECT_FALSE(json::decode<DataResponse<DravinResponse>>(R"({"code":0,"msg":"ok"})").ok());
    EXPECT_FALSE(json::decode<DataResponse<DravinResponse>>(R"({"code":0,"msg":"ok","data":null})").ok());
    auto optional = json::decode<DataResponse<std::optional<DravinResponse>>>(R"({"code":0,"msg":"ok","data":null})");
    ASSERT_TRUE(optional.ok());
    EXPECT_FALSE(optional->data);
    auto encoded = json::encode(DataResponse<DravinResponse>{0, "ok", {"t", std::nullopt}});
    EXPECT_EQ(*encoded, R"({"code":0,"msg":"ok","data":{"token":"t"}})");
}

TEST(EnvelopeRecords, DravinResponse) {
    auto noURL = json::decode<DravinResponse>(R"({"token":"t"})");
    ASSERT_TRUE(noURL.ok());
    EXPECT_FALSE(noURL->requestUrl);
    auto nullURL = json::decode<DravinResponse>(R"({"token":"t","req_url":null})");
    ASSERT_TRUE(nullURL.ok());
    EXPECT_FALSE(nullURL->requestUrl);
    EXPECT_EQ(json::decode<DravinResponse>(R"({"token":"t","req_url":"https://u"})")->requestUrl, "https://u");
    EXPECT_FALSE(json::decode<DravinResponse>(R"({"req_url":"https://u"})").ok());
}

TEST(BaseErrorDescription, InfoWinsWhenItHoldsSomething) {
    EXPECT_EQ((BaseError{"plain", std::nullopt}.description()), "plain");
    EXPECT_EQ((BaseError{"plain", JsonValue::Object{}}.description()), "plain");
    const auto error = BaseError{"plain", JsonValue::Object{{"code", JsonValue(3)}, {"why", JsonValue("x")}}};
    EXPECT_EQ(error.description(), R"(["code": 3, "why": "x"])");
    EXPECT_EQ(error.toError().description(), error.description());
}

} // namespace
