#include "MorvithSDK/RequestPlugin.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Morvith;

namespace {

struct LoggedCase {
    const char* what;
    Request request;
    TransportResult result;
    // Must not appear anywhere in the log.
    std::vector<std::string> secrets;
    // Must appear: the parts of the exchange the log is for.
    std::vector<std::string> shown;
};

Request postOf(std::string body, std::map<std::string, std::string> headers = {}) {
    Request request;
    request.url = "https://127.0.0.1:8443/api/v1/event/report/batch";
    request.headers = std::move(headers);
    request.body = std::move(body);
    return request;
}

TEST(MorvithNetworkLogger, LogsTheExchangeAndNeverASecret) {
    const std::vector<LoggedCase> cases = {
        {"bearer header and signed batch",
         postOf(R"([{"event":"page_view","params":{"page":"home"}}])",
                {{"Authorization", "Bearer tok-AAA111"}, {"X-Param-PLAT", "4"}, {"Content-Type", "application/json"}}),
         Response{200, R"({"code":0,"msg":"ok","data":{"accessToken":"tok-BBB222","refresh_token":"tok-CCC333"}})"},
         {"tok-AAA111", "tok-BBB222", "tok-CCC333"},
         {"POST", "https://127.0.0.1:8443/api/v1/event/report/batch", "X-Param-PLAT", "\"4\"", "Authorization",
          "page_view", "\"home\"", "status 200", "\"ok\""}},
        {"secrets nested in objects and arrays of the body",
         postOf(R"({"user":{"password":"pw-DDD444","name":"Ann"},"list":[{"smsCode":"551234"},{"verify_code":7788}],)"
                R"("device":{"assistanceCode":"AC-998877","secret":{"k":"sk-EEE555"}}})"),
         Response{204, ""},
         {"pw-DDD444", "551234", "7788", "AC-998877", "sk-EEE555"},
         {"\"Ann\"", "\"name\"", "password", "smsCode", "status 204"}},
        {"a bearer credential inside an ordinary string value",
         postOf(R"({"note":"sent with Bearer tok-FFF666 attached"})"),
         Response{500, "server error"},
         {"tok-FFF666"},
         {"sent with Bearer", "attached", "status 500", "server error"}},
        {"form and text bodies that are not JSON",
         postOf("user=ann&password=pw-GGG777&token=tok-HHH888&lang=en"),
         Response{200, "Authorization: Bearer tok-III999\nauth_code=ZZ1234"},
         {"pw-GGG777", "tok-HHH888", "tok-III999", "ZZ1234"},
         {"user=ann", "lang=en"}},
        {"a token in the address and a failed transport",
         [] {
             Request request = postOf("");
             request.url = "https://127.0.0.1:8443/batch?access_token=tok-JJJ000&v=2";
             request.headers = {{"Cookie", "session=ck-KKK111"}, {"authorization", "tok-LLL222"}};
             return request;
         }(),
         Error("MorvithNetwork", 2, "timed out"),
         {"tok-JJJ000", "ck-KKK111", "tok-LLL222"},
         {"https://127.0.0.1:8443/batch?access_token=", "v=2", "timed out"}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const std::string log =
            NetworkLoggerPlugin::requestLog(item.request) + NetworkLoggerPlugin::responseLog(item.result);
        for (const auto& secret : item.secrets)
            EXPECT_EQ(log.find(secret), std::string::npos) << secret << " logged in:\n" << log;
        for (const auto& part : item.shown)
            EXPECT_NE(log.find(part), std::string::npos) << part << " missing from:\n" << log;
    }
}

TEST(MorvithNetworkLogger, WritesBodiesAsPrettyJsonTextOrNothing) {
    EXPECT_EQ(NetworkLoggerPlugin::loggedBody(R"({"a":[1,2]})"), "{\n    \"a\": [\n        1,\n        2\n    ]\n}");
    EXPECT_EQ(NetworkLoggerPlugin::loggedBody("plain reply"), "plain reply");
    EXPECT_EQ(NetworkLoggerPlugin::loggedBody(std::string("\xff\xfe\x01", 3)), "");
}

} // namespace
