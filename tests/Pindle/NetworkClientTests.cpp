#include "Pindle/Base/KeychainHelper.h"
#include "Pindle/Core/NetworkManager.h"
#include "Pindle/PindleSettings.h"
#include "tests/Pindle/PindleTestSupport.h"

using namespace Pindle;
using PindleTest::settle;

namespace {

const char* kReply = R"({"code":0,"msg":"ok","data":{"project_name":"p","project_secret":"s",)"
                     R"("vantor_auth_user":"u","vantor_auth_token":"t","vantor_url":"https://127.0.0.1:9443/up",)"
                     R"("session_continue_interval":45,"more":[1]}})";

class PindleNetwork : public PindleTest::Fixture {
protected:
    PindleNetwork() { ::Pindle::Pindle::appConfig()->setApiHost("https://127.0.0.1:8443/"); }

    std::optional<ProjectConfig> fetch(const std::string& key = "app-key") {
        std::optional<ProjectConfig> result;
        bool called = false;
        NetworkManager::getConfig(false, key, [&](std::optional<ProjectConfig> config) {
            called = true;
            result = std::move(config);
        });
        testLoop().runUntil([&] { return called; });
        return result;
    }
    bool post(const std::string& data) {
        std::atomic<int> outcome{-1};
        NetworkManager::post(data, NetworkManager::requestQueue(), [&](bool delivered) { outcome = delivered; });
        settle();
        return outcome == 1;
    }
};

} // namespace

TEST_F(PindleNetwork, AFetchedConfigurationIsCachedForADay) {
    transport->reply(200, kReply);
    auto config = fetch();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->session_continue_interval, 45);
    ASSERT_EQ(transport->count(), 1u);
    const Request sent = transport->requests().front();
    EXPECT_EQ(sent.url, "https://127.0.0.1:8443/sdk/project_config");
    EXPECT_EQ(sent.headers, (std::map<std::string, std::string>{{"X-Auth-Token", "app-key"}}));
    EXPECT_FALSE(sent.body);
    EXPECT_TRUE(keychain->read("com.zentro.Velkor", "com.Pindle.udKey.appConfig_app-key"));

    testLoop().advance(86399);
    EXPECT_EQ(fetch(), config);
    EXPECT_EQ(transport->count(), 1u);
    testLoop().advance(1);
    transport->reply(500);
    EXPECT_FALSE(fetch());
    EXPECT_EQ(transport->count(), 2u);
}

TEST_F(PindleNetwork, OneCachedDateServesEveryKey) {
    transport->reply(200, kReply);
    ASSERT_TRUE(fetch("first"));
    testLoop().advance(86400);
    transport->reply(200, kReply);
    ASSERT_TRUE(fetch("second"));
    EXPECT_TRUE(fetch("first"));
    EXPECT_EQ(transport->count(), 2u);
}

TEST_F(PindleNetwork, RepliesWithoutAUsableConfigurationGiveNothingAndCacheNothing) {
    for (const char* body : {R"({"data":{}})", "{}", "[]", "not json", R"({"data":[1]})"}) {
        transport->reply(200, body);
        EXPECT_FALSE(fetch()) << body;
    }
    EXPECT_EQ(keychain->count(), 0u);
    EXPECT_FALSE(preferences->value(NetworkManager::kConfigCachedDateKey));
}

TEST_F(PindleNetwork, OnlyA2xxReplyIsADelivery) {
    ::Pindle::Pindle::handleProjectConfig(PindleTest::projectConfig());
    transport->reply(204, "");
    EXPECT_TRUE(post("[]"));
    transport->reply(404);
    EXPECT_FALSE(post("[]"));
    transport->reply(500);
    EXPECT_FALSE(post("[]"));
}

TEST_F(PindleNetwork, AnUploadWithoutConnectionIsLoggedAs404) {
    ::Pindle::Pindle::handleProjectConfig(PindleTest::projectConfig());
    captureLog();
    transport->fail();
    EXPECT_FALSE(post("[]"));
    EXPECT_TRUE(logged("[POST] Failure: Code 404"));
}

TEST_F(PindleNetwork, WithoutAProjectAnUploadGoesToThePlaceholderWithoutCredentials) {
    transport->fail();
    EXPECT_FALSE(post(R"([{"event":"a"}])"));
    const Request sent = transport->requests().front();
    EXPECT_EQ(sent.url, "https://127.0.0.1");
    EXPECT_EQ(sent.headers, (std::map<std::string, std::string>{{"X-Content-Type", "application/list"},
                                                                {"X-Content-Encoding", "gzip"}}));
    EXPECT_EQ(PindleTest::gunzip(sent.body.value()), R"([{"event":"a"}])");
}

TEST_F(PindleNetwork, TheRequestDumpCountsEventsAndHidesSecretsAndIdentifiers) {
    captureLog();
    NetworkManager::log("[]");
    auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\n[Request] Events Count\xEF\xBC\x9A"
                            "0"),
              std::string::npos);

    log.clear();
    NetworkManager::log(R"([{"event":"app_open","secret":"project-secret","__device_id":"0123456789ABCDEF",)"
                        R"("velkor_user_id":"user-4242","source":"app"}])");
    std::string all;
    for (const auto& line : logLines())
        all += line + "\n";
    EXPECT_NE(all.find("[Request] No.1 event: app_open"), std::string::npos);
    EXPECT_NE(all.find("[Request] No.1 params \n {\n    \""), std::string::npos) << all;
    EXPECT_EQ(all.find("project-secret"), std::string::npos);
    EXPECT_EQ(all.find("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(all.find("user-4242"), std::string::npos);
    EXPECT_NE(all.find("\"0123****\""), std::string::npos);

    log.clear();
    NetworkManager::log(R"([1,2])");
    EXPECT_TRUE(logLines().empty());
}

TEST_F(PindleNetwork, TheDefaultHostIsABuildSetting) {
    ::Pindle::Pindle::setup("k", false, 4, false);
    EXPECT_EQ(::Pindle::Pindle::appConfig()->apiHost(), PindleSettings::kDefaultAPIHost);
}
