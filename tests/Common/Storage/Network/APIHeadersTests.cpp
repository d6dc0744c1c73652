#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "tests/Common/Storage/Network/NetworkTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

APIHeaderSources signedOut() {
    APIHeaderSources s;
    s.versionName = "1.0.0";
    s.versionCode = "100";
    s.bundleIdentifier = "com.example.velkor";
    s.channel = "gw";
    s.selectedLanguage = "notSet";
    s.localeLanguage = "en";
    s.localeRegion = "US";
    s.machineUUID = "C0FFEE00-0000-4000-8000-000000000001";
    s.now = 1700000000.9;
    return s;
}

TEST(APIHeaders, SignedOutCarriesTheElevenCommonHeaders) {
    const auto headers = API::makeHeaders(signedOut());
    const std::map<std::string, std::string> expected = {
        {"X-Param-PLAT", "4"},        {"X-Param-VN", "1.0.0"},
        {"X-Param-VC", "100"},        {"X-Param-PBDN", "com.example.velkor"},
        {"X-Param-CHN", "gw"},        {"X-Param-LANG", "en-US"},
        {"X-Param-CNT", "US"},        {"X-Param-REL", "prod"},
        {"X-Param-OPR", "None"},      {"X-Param-client-id", "C0FFEE00-0000-4000-8000-000000000001"},
        {"X-Param-TS", "1700000000"},
    };
    EXPECT_EQ(headers, expected);
}

TEST(APIHeaders, SignedInAddsTokenUserAndDevice) {
    auto sources = signedOut();
    sources.token = "";
    sources.userID = "42";
    sources.deviceID = "mac-1";
    sources.isOversea = true;
    const auto headers = API::makeHeaders(sources);
    // An empty stored token still counts as signed in.
    EXPECT_EQ(headers.at("Authorization"), "Bearer ");
    EXPECT_EQ(headers.at("X-Param-user-id"), "42");
    EXPECT_EQ(headers.at("X-Param-device-id"), "mac-1");
    EXPECT_EQ(headers.at("X-Param-ENT"), "global-kavo");
}

TEST(APIHeaders, LanguageAndRegion) {
    struct Case {
        std::string selected;
        std::optional<std::string> language;
        std::optional<std::string> region;
        std::string lang;
        std::string country;
    };
    const Case cases[] = {
        {"English", "de", "DE", "en-DE", "DE"},
        {"简体中文", "en", "US", "zh-US", "US"},
        {"notSet", "fr", std::nullopt, "fr-None", "None"},
        {"notSet", std::nullopt, std::nullopt, "-None", "None"},
        {"Deutsch", "it", "CH", "it-CH", "CH"},
    };
    for (const auto& c : cases) {
        auto sources = signedOut();
        sources.selectedLanguage = c.selected;
        sources.localeLanguage = c.language;
        sources.localeRegion = c.region;
        const auto headers = API::makeHeaders(sources);
        EXPECT_EQ(headers.at("X-Param-LANG"), c.lang) << c.selected;
        EXPECT_EQ(headers.at("X-Param-CNT"), c.country) << c.selected;
    }
}

TEST(APIHeaders, WithoutAMachineIdentifierEveryRequestNamesItselfAnew) {
    auto sources = signedOut();
    sources.machineUUID.reset();
    const auto first = API::makeHeaders(sources).at("X-Param-client-id");
    const auto second = API::makeHeaders(sources).at("X-Param-client-id");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first, [&] {
        std::string upper = first;
        for (auto& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return upper;
    }());
}

class APIHeadersLive : public NetworkTest {};

TEST_F(APIHeadersLive, ReadAnewAtEveryCall) {
    EXPECT_FALSE(API::headers().contains("Authorization"));
    EXPECT_FALSE(API::headers().contains("X-Param-user-id"));

    std::optional<std::string> token;
    APIUserSession::install({.token = [&] { return token; },
                             .userID = [] { return std::optional<std::string>("42"); },
                             .selectedLanguage = [] { return std::string("English"); }});
    token = "t1";
    EXPECT_EQ(API::headers().at("Authorization"), "Bearer t1");
    token = "t2";
    EXPECT_EQ(API::headers().at("Authorization"), "Bearer t2");
    EXPECT_EQ(API::headers().at("X-Param-user-id"), "42");
    EXPECT_EQ(API::headers().at("X-Param-LANG"), "en-US");

    // The time comes from the dispatch clock, in whole seconds.
    const auto before = std::stoll(API::headers().at("X-Param-TS"));
    testLoop().advance(5.5);
    EXPECT_EQ(std::stoll(API::headers().at("X-Param-TS")), before + 5);
}

} // namespace
