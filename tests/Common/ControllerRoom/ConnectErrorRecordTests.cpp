#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"

#include <gtest/gtest.h>

namespace {

HTTPResponse replyWithStatus(int status, std::string body) {
    HTTPResponse response;
    response.statusCode = status;
    response.body = std::move(body);
    return response;
}

TEST(ConnectErrorRecordTest, TheCodeComesFromTheExplicitCodeOrWhatTheErrorCarries) {
    struct Case {
        const char* name;
        std::optional<int64_t> code;
        std::optional<Error> error;
        int64_t expected;
    };
    const Error withReplyCode =
        APIError::make(2002, "in control", replyWithStatus(200, R"({"code":2002,"msg":"in control"})"))->toError();
    const Error withStatusOnly = APIError::make(5, "bad gateway", replyWithStatus(502, "<html>"))->toError();
    const Error withNothing = APIError::make(5, "no reply")->toError();
    for (const Case& c :
         {Case{"reply code", std::nullopt, withReplyCode, 2002}, Case{"status", std::nullopt, withStatusOnly, 502},
          Case{"neither", std::nullopt, withNothing, -9999},
          Case{"transport", std::nullopt, HTTPClientError::make(HTTPClientError::cannotConnect), -1},
          Case{"client kind", std::nullopt, HTTPClientError::make(HTTPClientError::badURL), 6},
          Case{"explicit wins", 3021, withReplyCode, 3021},
          Case{"other error", std::nullopt, Error("Other", 12), -9999},
          Case{"no error", std::nullopt, std::nullopt, -9999}}) {
        ConnectErrorRecord::shared().record(ConnectErrorType::httpJoinRoom, c.code, c.error);
        EXPECT_EQ(ConnectErrorRecord::shared().errorCode, c.expected) << c.name;
        EXPECT_EQ(rawValue(ConnectErrorRecord::shared().errorType), "http_join_room");
    }
    ConnectErrorRecord::shared().reset();
    EXPECT_EQ(ConnectErrorRecord::shared().errorType, ConnectErrorType::unknown);
    EXPECT_EQ(ConnectErrorRecord::shared().errorCode, -9999);
}

TEST(ConnectErrorRecordTest, TextsConvertExactly) {
    EXPECT_EQ(enterSourceType("appList"), EnterSourceType::appList);
    EXPECT_EQ(enterSourceType("applist"), std::nullopt);
    EXPECT_EQ(rawValue(EnterSourceType::assistance), "assistance");
    EXPECT_EQ(connectErrorType("streamer_error"), ConnectErrorType::streamerError);
    EXPECT_EQ(connectErrorType("Streamer_error"), std::nullopt);

    ConnectDeviceInput input;
    EXPECT_EQ(input.enterSource, EnterSourceType::desktop);
    EXPECT_EQ(input.connectType, ControllerConnectRoomType::control);
    EXPECT_FALSE(input.forceJoin.value_or(false));
}

} // namespace
