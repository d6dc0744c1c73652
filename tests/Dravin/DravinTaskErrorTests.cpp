#include "Dravin/DravinTaskError/DravinTaskError.h"

#include <gtest/gtest.h>

using namespace Dravin;
using Kind = DravinTaskError::Kind;

namespace {

const std::string kToken = "SECRET-TOKEN-4711";

DravinURLRequest sentRequest(bool withToken = true) {
    DravinURLRequest request;
    request.url = "https://files.example/logs/file/new/";
    request.method = Dravin::HTTPMethod::post;
    if (withToken)
        request.headers["Authorization"] = kToken;
    request.headers["content-encoding"] = "gzip";
    return request;
}

struct MappingCase {
    int status;
    std::string body;
    Kind kind;
    std::int64_t code;
};

TEST(DravinTaskErrorTest, StatusAndNameChooseCaseReasonAndCode) {
    const std::vector<MappingCase> cases = {
        {401, "Require Token", Kind::unauthorizedError, 401},
        {413, "anything", Kind::requestError, 400},
        {413, "", Kind::requestError, 400},
        {503, "", Kind::serverError, 503},
        {500, "oops", Kind::serverError, 500},
        {505, "", Kind::serverError, 505},
        {506, "", Kind::unknowError, 506},
        {302, "", Kind::unknowError, 302},
        {201, "", Kind::unknowError, 201},
        {405, "Method Not Match", Kind::forbiddenError, 405},
        {403, "Method Not Match", Kind::forbiddenError, 403},
        {403, "Token Timeout", Kind::forbiddenError, 403},
        {403, "Token Timeout\n", Kind::unknowError, 403},
        {400, "", Kind::unknowError, 400},
        {400, "File Type Invalid", Kind::requestError, 400},
        {400, "File Type Invalid, Mime Should be image/png", Kind::requestError, 400},
        {401, "File Type Invalid", Kind::unknowError, 401},
        {404, "File Is Expired", Kind::notFoundError, 404},
        {403, "File Is Expired", Kind::forbiddenError, 403},
        {402, "Require Token", Kind::unknowError, 402},
    };
    for (const auto& c : cases) {
        auto error = DravinTaskError::make(c.status, sentRequest(), c.body, std::nullopt);
        ASSERT_TRUE(error) << c.status << " " << c.body;
        EXPECT_EQ(error->kind(), c.kind) << c.status << " " << c.body;
        EXPECT_EQ(error->errorCode(), c.code) << c.status << " " << c.body;
    }
}

TEST(DravinTaskErrorTest, ReasonsFollowTheServiceNames) {
    auto reason = [](int status, const std::string& body) {
        return DravinTaskError::make(status, sentRequest(), body, std::nullopt)->reason();
    };
    EXPECT_EQ(reason(401, "Require Token"), DravinTaskError::Reason(UnauthorizedErrorReason::requireToken));
    EXPECT_EQ(reason(413, "x"), DravinTaskError::Reason(BadRequestErrorReason::fileSizeInvalid));
    EXPECT_EQ(reason(503, ""), DravinTaskError::Reason(ServerErrorReason::ServiceUnavailable));
    EXPECT_EQ(reason(400, "File Type Invalid"), DravinTaskError::Reason(BadRequestErrorReason::fileTypeInvalid));
    EXPECT_EQ(reason(400, "File Type Invalid, Mime Should x"),
              DravinTaskError::Reason(BadRequestErrorReason::fileTypeInvalidWithTips));
    EXPECT_EQ(reason(405, "Method Not Match"), DravinTaskError::Reason(ForbiddenErrorReason::methodNotAllowed));
    EXPECT_EQ(reason(403, "Method Not Match"), DravinTaskError::Reason(ForbiddenErrorReason::methodNotMatch));
    EXPECT_EQ(reason(403, "Invalid Argument"), DravinTaskError::Reason(ForbiddenErrorReason::invalidArgument));
    EXPECT_EQ(reason(401, "Invalid Argument"), DravinTaskError::Reason(UnauthorizedErrorReason::invalidArgument));
    EXPECT_EQ(reason(404, "File Is Expired"), DravinTaskError::Reason(NotFoundErrorReason::fileIsExpired));
}

TEST(DravinTaskErrorTest, MissingRequestOrUnreadableBodyComeFirst) {
    EXPECT_FALSE(DravinTaskError::make(200, sentRequest(), "", std::nullopt));
    auto unreadable = DravinTaskError::make(200, sentRequest(), std::nullopt, std::nullopt);
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->reasonAs<ResponseErrorReason>(), ResponseErrorReason::responseBodyEmpty);
    EXPECT_EQ(unreadable->errorCode(), -1);
    EXPECT_EQ(unreadable->errorDescription(), "Response body is empty");

    auto noRequest = DravinTaskError::make(401, std::nullopt, "Require Token", std::nullopt);
    EXPECT_EQ(noRequest->reasonAs<BadRequestErrorReason>(), BadRequestErrorReason::requestUnCreate);
    EXPECT_EQ(noRequest->errorCode(), -1);
    EXPECT_EQ(noRequest->errorDescription(), "Create request failure, ErrorMsg\xEF\xBC\x9Anil");
}

TEST(DravinTaskErrorTest, MessagesQuoteTheRequestButNeverItsToken) {
    DravinURLRequest request;
    request.url = "https://files.example/x";
    request.headers["Authorization"] = kToken;
    auto requireToken = DravinTaskError::make(401, request, "Require Token", std::nullopt);
    EXPECT_EQ(requireToken->errorDescription(),
              "Token miss, Request:The Request url:https://files.example/x, httpMethod: POST, Token:<token>, "
              "Body:, ErrorMsg\xEF\xBC\x9Anil");
    // The separators differ by reason: "," before ErrorMsg for the token reasons, a blank for the others.
    auto server = DravinTaskError::make(500, request, "", Error("net", 3, "said \"no\"\n"));
    EXPECT_EQ(server->errorDescription(),
              "An exception occurred while processing the request, Request:The Request url:https://files.example/x, "
              "httpMethod: POST, Token:<token>, Body: ErrorMsg\xEF\xBC\x9AOptional(\"said \\\"no\\\"\\n\")");
    auto pipe = DravinTaskError::make(400, request, "Too Many Fops", std::nullopt);
    EXPECT_TRUE(pipe->errorDescription().ends_with(", Body:, shouldUsePipe:false ErrorMsg\xEF\xBC\x9Anil"));
    auto tus = DravinTaskError::make(400, request, "Upload Length Out Of Limit", std::nullopt);
    EXPECT_EQ(tus->errorDescription(), "When the tus is uploaded, the Upload-Length exceeds the fsizeLimit limit, "
                                       "Request:Optional([\"Authorization\": \"<token>\"]) ErrorMsg\xEF\xBC\x9Anil");

    const std::vector<std::pair<int, std::string>> everyReason = {{400, "Too Many Fops"},
                                                                  {400, "Require Upload File"},
                                                                  {400, "Encode Type Invalid"},
                                                                  {400, "File Size Invalid"},
                                                                  {400, "File Type Invalid"},
                                                                  {400, "File Type Invalid, Mime Should a"},
                                                                  {400, "Invalid Upload-Offset Header"},
                                                                  {400, "Upload Length Out Of Limit"},
                                                                  {401, "Require Token"},
                                                                  {401, "Require Argument"},
                                                                  {401, "Invalid Token"},
                                                                  {401, "Invalid Argument"},
                                                                  {401, "File Is Verifying"},
                                                                  {401, "File Is Refused"},
                                                                  {403, "Signature Not Match"},
                                                                  {403, "Token Timeout"},
                                                                  {403, "Method Not Match"},
                                                                  {403, "URL Not Match"},
                                                                  {403, "File Is Expired"},
                                                                  {403, "Fop Op Not Allowed"},
                                                                  {403, "File Not Completed"},
                                                                  {403, "Cannot Modify Completed File"},
                                                                  {403, "Uploaded image is corrupted"},
                                                                  {403, "Invalid Argument"},
                                                                  {403, "Op Not Support"},
                                                                  {405, ""},
                                                                  {404, "Project Not Found"},
                                                                  {404, "File Not Found"},
                                                                  {404, "File Is Expired"},
                                                                  {500, ""},
                                                                  {501, ""},
                                                                  {502, ""},
                                                                  {503, ""},
                                                                  {504, ""},
                                                                  {505, ""},
                                                                  {418, ""}};
    for (const auto& [status, body] : everyReason) {
        auto error = DravinTaskError::make(status, sentRequest(), body, std::nullopt);
        ASSERT_TRUE(error);
        const auto text = error->errorDescription();
        EXPECT_EQ(text.find(kToken), std::string::npos) << status << " " << body;
        EXPECT_EQ(error->asError().description().find(kToken), std::string::npos);
    }
}

TEST(DravinTaskErrorTest, TokenFieldIsEmptyWithoutAuthorization) {
    EXPECT_EQ(DravinTaskError::tokenField(sentRequest(false)), "");
    EXPECT_EQ(DravinTaskError::headerList(std::nullopt), "nil");
    auto error = DravinTaskError::make(403, sentRequest(false), "Token Timeout", std::nullopt);
    EXPECT_NE(error->errorDescription().find(", Token:, Body:"), std::string::npos);
}

TEST(DravinTaskErrorTest, PlatformErrorCarriesDomainCodeAndPayload) {
    auto error = DravinTaskError::make(503, sentRequest(), "", std::nullopt)->asError();
    EXPECT_TRUE(error.is("Dravin.DravinTaskError", 503));
    ASSERT_NE(error.payload<DravinTaskError>(), nullptr);
    EXPECT_EQ(error.payload<DravinTaskError>()->reasonAs<ServerErrorReason>(), ServerErrorReason::ServiceUnavailable);
}

} // namespace
