#include "BuildSettings.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "DevService/DevService.h"
#include "DevService/DevServiceSignature.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DevServiceAccount, StateFileKeepsEverything) {
    auto demo = DevServiceAccount::demo();
    demo.release = DevServiceRelease{"https://x/y.zip", "abc", "2.0.0", 200, {"one"}};
    demo.wakeOnLanInfo["mac"] = "aa:bb";
    const std::string text = demo.toJSON();
    auto read = DevServiceAccount::fromJSON(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toJSON(), text);
    EXPECT_FALSE(DevServiceAccount::fromJSON("[]"));
    EXPECT_FALSE(DevServiceAccount::fromJSON("{\"user\":3}"));
}

TEST(DevServiceState, ReadAtStartAndWrittenAfterEveryChange) {
    ScratchFolder scratch;
    const auto file = scratch / "state.json";
    auto account = DevServiceAccount::demo();
    account.user.nickname = "From File";
    {
        std::ofstream out(file);
        out << account.toJSON();
    }
    DevService::Options options;
    options.stateFile = file;
    options.keepAliveSeconds = 1;
    DevService service(options);
    ASSERT_TRUE(service.start());
    EXPECT_EQ(service.hook().account().user.nickname, "From File");

    HTTPRequest request;
    request.method = HTTPMethod::post;
    request.url = service.address() + "/api/v1/device/wake_on_lan/info";
    request.body = R"({"inner_ip":"10.0.0.2","subnet_mask":"255.0.0.0","mac":"aa:bb:cc:dd:ee:ff"})";
    request.headers = {{"Content-Type", "application/json"}, {"X-Param-PLAT", "4"}};
    const auto text = DevServiceSignature::textToSign("POST", "/api/v1/device/wake_on_lan/info", "",
                                                      {{"x-param-plat", "4"}}, *request.body);
    request.headers["X-Param-SIGN"] = DevServiceSignature::sign(text, BuildSettings::kRequestSigningKey);

    HTTPClient::Options trust;
    trust.extraCAFile = service.caFile().string();
    HTTPClient client(trust);
    std::optional<HTTPClient::Result> result;
    client.start(request, [&](const HTTPClient::Result& r) { result = r; });
    ASSERT_TRUE(testLoop().runUntil([&] { return result.has_value(); }));
    ASSERT_EQ(result->index(), 0u);
    EXPECT_EQ(std::get<0>(*result).body, R"({"code":0,"msg":"ok"})");

    auto saved = DevServiceAccount::fromJSON(read(file));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->wakeOnLanInfo.at("mac"), "aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(saved->user.nickname, "From File");
}

TEST(DevServiceSignature, BodiesThatAreNotUTF8AreLeftOut) {
    EXPECT_TRUE(DevServiceSignature::isValidUTF8("{\"a\":\"é\"}"));
    for (const char* bad : {"\xff", "\xc3", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80"})
        EXPECT_FALSE(DevServiceSignature::isValidUTF8(bad)) << bad;
    EXPECT_EQ(DevServiceSignature::textToSign("POST", "/p", "", {{"x-param-a", "1"}}, "\xff"), "POST/px-param-a=1");
}

} // namespace
