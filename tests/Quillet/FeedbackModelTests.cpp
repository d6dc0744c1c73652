/*
 * Pins down the text forms of the feedback data: token parsing, the JSON members that replies
 * need, routes to and from page paths, page messages as events, and the cookies and address of a
 * portal page. Tests pass a text in and check the value, or build a value and compare its text,
 * often exactly and with its member order. Two pieces of shared state matter: the test loop's
 * clock, set before a log is created, and the client details, reset before they are read.
 */
#include "Platform/Clock.h"
#include "Quillet/Classes/WebView/FeedbackPortalRequest.h"
#include "Quillet/FeedbackClientInfo.h"
#include "Quillet/FeedbackEvent.h"
#include "Quillet/FeedbackPath.h"
#include "Quillet/FeedbackReplyModels.h"
#include "Quillet/FeedbackTokenInfo.h"
#include "Quillet/FeedbackUploadMedia.h"
#include "tests/Quillet/FakeFeedbackService.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Quillet;

namespace {

TEST(FeedbackTokenInfoTest, TakesTheLastNonEmptyPart) {
    const std::string json = R"({"product_tag":"p","timestamp":5,"user_info":{"uid":"u"},"fb_domain":"https://f"})";
    const std::string payload = base64String(byteSpan(json));
    // The text is split at colons and the last part that is not empty is decoded. In "a:" +
    // payload + ":" the last part is empty, so the payload before it is taken. What the earlier
    // parts say does not matter.
    for (const auto& text :
         std::vector<std::string>{payload, "a:b:" + payload, "a:" + payload + ":", "::" + payload + "::"}) {
        auto info = FeedbackTokenInfo::parse(text);
        ASSERT_TRUE(info) << text;
        // The token text is kept whole, with prefixes and stray colons, not cut down to the
        // decoded part.
        EXPECT_EQ(info->tokenString, text);
        EXPECT_EQ(info->webDomain, "https://f");
    }
    // The first two have no part that is not empty. Decoding is strict, so one missing character
    // or a trailing newline is enough to fail. In the last text zz is the part taken, and there is
    // no going back to the good payload before it.
    for (const auto& bad : std::vector<std::string>{"", ":::", payload.substr(0, payload.size() - 1), payload + "\n",
                                                    "x:" + payload + ":zz"})
        EXPECT_FALSE(FeedbackTokenInfo::parse(bad)) << bad;
    EXPECT_FALSE(FeedbackTokenInfo::parse(std::nullopt));
}

TEST(FeedbackTokenInfoTest, WebDomainFallsBackAndRequiredMembersAreChecked) {
    // The third argument is a raw JSON member, which lets a test plant a wrong type. A number as
    // web_domain is ignored and fb_domain takes its place, just as when the member is absent.
    auto number = FeedbackTokenInfo::parse(makeTokenText(1, "https://f", R"("web_domain":5,)"));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->webDomain, "https://f");
    // A null guest is accepted, while a text in its place rejects the whole token.
    auto guestNull = FeedbackTokenInfo::parse(makeTokenText(1, "https://f", R"("guest":null,)"));
    ASSERT_TRUE(guestNull);
    EXPECT_FALSE(guestNull->guest);
    EXPECT_FALSE(FeedbackTokenInfo::parse(makeTokenText(1, "https://f", R"("guest":"yes",)")));
    // fb_domain is required, as there is nothing for it to fall back on.
    const std::string noDomain = R"({"product_tag":"p","timestamp":5,"user_info":{"uid":"u"}})";
    EXPECT_FALSE(FeedbackTokenInfo::parse(base64String(byteSpan(noDomain))));
}

TEST(FeedbackReplyModelsTest, EnvelopesAndRecordsFollowTheirKeys) {
    // The status alone is enough for the plain envelope. The one with data needs msg too, even
    // when its data is complete.
    EXPECT_TRUE(json::decode<BaseResponse>(R"({"status":"ok"})"));
    EXPECT_FALSE(json::decode<DataResponse<UploadTokenResponse>>(R"({"status":"ok","data":{"token":"t"}})"));
    auto token = json::decode<DataResponse<UploadTokenResponse>>(R"({"status":"ok","msg":"","data":{"token":"t"}})");
    ASSERT_TRUE(token);
    EXPECT_FALSE(token->data.dvUploadUrl);
    // The id must be a whole number, while the interaction time may have a fraction.
    EXPECT_FALSE(json::decode<Reply>(R"({"id":1.5,"last_interaction_time":1})"));
    EXPECT_TRUE(json::decode<Reply>(R"({"id":1,"last_interaction_time":1.5})"));
    // The flags are given as 1 and 0. The rejected text below differs from this one in its type,
    // radio, and in its empty answers list.
    EXPECT_TRUE(json::decode<FeedbackCustomQuestion>(
        R"({"type":"enum","name":"k","required":1,"question":"q","multiple":0,"answers":[{"value":"a"}],"max_len":3,"hidden":0})"));
    EXPECT_FALSE(json::decode<FeedbackCustomQuestion>(
        R"({"type":"radio","name":"k","required":1,"question":"q","multiple":0,"answers":[],"max_len":3,"hidden":0})"));
    // An answer must have a value. The first question above shows that it can do without a desc.
    EXPECT_FALSE(json::decode<FeedbackCustomAnswers>(R"({"desc":"d"})"));
}

TEST(FeedbackRequestModelsTest, ClientLogCarriesItsCreationTime) {
    // The log reads the clock when it is constructed, so the time has to be set first. A quarter
    // second is exact in a double, so 1700000000.25 seconds give 1700000000250 milliseconds
    // without rounding.
    testLoop().manualClock().setWallStart(1700000000.25);
    FeedbackClientLog log(std::nullopt, {"a", "/main", std::nullopt, std::nullopt});
    EXPECT_EQ(log.time, 1700000000250);
    // Values that are not set, here the event and two members of data, are left out rather than
    // written as null.
    EXPECT_EQ(*json::encode(log), R"({"time":1700000000250,"data":{"from_page":"a","to_page":"/main"}})");
    // Decoding does not fill in a missing time from the clock.
    EXPECT_FALSE(json::decode<FeedbackClientLog>(R"({"data":{"from_page":"a","to_page":"b"}})"));
}

TEST(FeedbackRequestModelsTest, AnswersReadBareAndWriteWrapped) {
    // Reading and writing are not mirror images: a bare "hi" is read, but it is written as an
    // object naming its kind. The extra_questions field in the API tests carries its answers bare
    // instead.
    auto text = json::decode<AnyCodable>(R"("hi")");
    ASSERT_TRUE(text);
    EXPECT_EQ(std::get<std::string>(text->value), "hi");
    auto list = json::decode<AnyCodable>(R"(["a","b"])");
    ASSERT_TRUE(list);
    EXPECT_EQ(std::get<std::vector<std::string>>(list->value), (std::vector<std::string>{"a", "b"}));
    // Only a text or a list of texts is tested as readable; a number or an object is refused.
    EXPECT_FALSE(json::decode<AnyCodable>("5"));
    EXPECT_FALSE(json::decode<AnyCodable>("{}"));
    EXPECT_EQ(*json::encode(*text), R"({"string":"hi"})");
}

TEST(FeedbackPathTest, RouteTexts) {
    // Two routes look alike: detail goes to /qa_detail, while recordDetail goes to /detail.
    EXPECT_EQ(FeedbackPath::detail("42").path(), "/qa_detail/42");
    // Values are escaped, so the space becomes %20 and the & becomes %26 and cannot start a new
    // item. An item without a value is dropped together with its separator.
    EXPECT_EQ(FeedbackPath::home(std::vector<FeedbackQueryItem>{{"a", "x y&z"}, {"b", std::nullopt}}).path(),
              "/main?a=x%20y%26z");
    // When every item is dropped, the question mark still remains, because a query list was given.
    EXPECT_EQ(FeedbackPath::home(std::vector<FeedbackQueryItem>{{"n&m", std::nullopt}}).path(), "/main?");
    EXPECT_EQ(FeedbackPath(FeedbackPath::Kind::recordDetail, "7").path(), "/detail/7");
}

TEST(FeedbackPathTest, RoutesFromPaths) {
    using K = FeedbackPath::Kind;
    // The query takes part in the choice for /add: with action=add, an id of 9 makes it a
    // supplement, but an empty id leaves it a plain add. A path that matches no route gives none
    // instead of falling back to home.
    const std::vector<std::pair<std::string, std::optional<K>>> cases = {{"/", K::home},
                                                                         {"/main?x=1", K::home},
                                                                         {"/add?action=add&id=9", K::supplement},
                                                                         {"/add?action=add&id=", K::add},
                                                                         {"/add/more", K::add},
                                                                         {"/qa_detail/3", K::detail},
                                                                         {"/list", K::recordList},
                                                                         {"/detail/5", K::recordDetail},
                                                                         {"/other", std::nullopt}};
    for (const auto& [path, kind] : cases) {
        auto route = FeedbackPath::fromPath(path);
        EXPECT_EQ(route ? std::optional(route->kind()) : std::nullopt, kind) << path;
        if (route) {
            // The id is not taken over from the path, not even for /qa_detail/3, so turning such a
            // route back into a path loses it.
            EXPECT_TRUE(route->id().empty());
        }
    }
    EXPECT_FALSE(FeedbackPath::fromPath(std::nullopt));
}

TEST(FeedbackEventTest, PageMessagesBecomeEvents) {
    auto success = FeedbackEvent::fromPage("feedback_success", {{"type", JsonValue("add")}});
    EXPECT_TRUE(std::holds_alternative<FeedbackEvent::FeedbackSuccess>(success.value));
    // A message that is not a text is dropped, but the event still counts as a failure.
    auto fail = FeedbackEvent::fromPage("feedback_fail", {{"type", JsonValue("append")}, {"message", JsonValue(3)}});
    ASSERT_TRUE(std::holds_alternative<FeedbackEvent::FeedbackFail>(fail.value));
    EXPECT_FALSE(std::get<FeedbackEvent::FeedbackFail>(fail.value).message);
    // A type on a page load message makes the event Unknown, although its page_path is a good
    // route.
    auto typedLoad =
        FeedbackEvent::fromPage("page_load_success", {{"type", JsonValue("add")}, {"page_path", JsonValue("/main")}});
    EXPECT_TRUE(std::holds_alternative<FeedbackEvent::Unknown>(typedLoad.value));
    auto loadFail = FeedbackEvent::fromPage("page_load_fail", {{"page_path", JsonValue("/list")}});
    ASSERT_TRUE(std::holds_alternative<FeedbackEvent::PageLoadResult>(loadFail.value));
    const auto& result = std::get<FeedbackEvent::PageLoadResult>(loadFail.value);
    EXPECT_EQ(result.path.kind(), FeedbackPath::Kind::recordList);
    // A failed load always carries a failure here, with an empty description when the page sent no
    // message.
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->description(), "");
}

TEST(FeedbackClientInfoTest, PreferredLanguageMatchesTheOfferedOnes) {
    using FeedbackClientInfo::matchLanguage;
    // The result is one of the offered names, not the user's own. ms-MY loses its region,
    // zh-Hans-CN becomes zh-CN, en gains a region, and pt-PT finds no match and ends at en-US.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"zh-Hans-CN", "zh-CN"}, {"zh-Hant-HK", "zh-Hant"}, {"pt-PT", "en-US"}, {"ms-MY", "ms"},
        {"en", "en-US"},         {"de-DE", "de"},           {"ja-JP", "ja-JP"}};
    for (const auto& [user, expected] : cases)
        EXPECT_EQ(matchLanguage(std::vector<std::string>{user}), expected) << user;
    // An empty list and an absent one both end at the same fallback.
    EXPECT_EQ(matchLanguage(std::vector<std::string>{}), "en-US");
    EXPECT_EQ(matchLanguage(std::nullopt), "en-US");
}

TEST(FeedbackClientInfoTest, CommonHeadersDescribeTheClient) {
    // The client details are shared between tests, so they are reset before the screen is set.
    FeedbackClientInfo::resetForTesting();
    FeedbackClientInfo::setMainScreen(FeedbackClientInfo::Screen{1440, 900, 2});
    const auto& headers = FeedbackClientInfo::commonHeaders();
    EXPECT_EQ(headers.size(), 6u);
    EXPECT_EQ(headers.at("System-Type"), "macOS");
    // The size is in pixels: 1440 by 900 points at scale 2 give 2880 by 1800.
    EXPECT_EQ(headers.at("Screen-Size"), "2880x1800");
    EXPECT_EQ(headers.at("Fb-Extra-Info-SDK-Version"), "2.9.0");
    EXPECT_FALSE(headers.at("Product").empty());
    FeedbackClientInfo::resetForTesting();
    // Without a screen the size is still written, as 0x0.
    FeedbackClientInfo::setMainScreen(std::nullopt);
    EXPECT_EQ(FeedbackClientInfo::screenSize(), "0x0");
}

TEST(FeedbackUploadMediaTest, DictionaryAndCoding) {
    FeedbackUploadMedia media("/tmp/clip.MOV", FeedbackUploadMedia::MediaType::video);
    // Before an upload the keys are already there, with an empty address and a size of 0. The name
    // is the last part of the path, with its letter case kept.
    auto empty = media.dictionary();
    EXPECT_EQ(*empty["url"].string(), "");
    EXPECT_EQ(*empty["fsize"].integer(), 0);
    EXPECT_EQ(*empty["name"].string(), "clip.MOV");
    // The response body supplies the address, size and MIME type, while type still comes from the
    // media itself.
    media.responseBody = Dravin::DravinTaskResponseBody("https://f/x", 12, "video/quicktime");
    auto stored = media.dictionary();
    EXPECT_EQ(*stored["url"].string(), "https://f/x");
    EXPECT_EQ(*stored["mime"].string(), "video/quicktime");
    EXPECT_EQ(*stored["type"].string(), "video");
    // Coding keeps the local path as well as the upload result.
    auto decoded = FeedbackUploadMedia::decode(media.encode());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->localURL, "/tmp/clip.MOV");
    EXPECT_EQ(decoded->responseBody->fileSize, 12);
}

} // namespace

namespace {

using namespace Quillet;

TEST(FeedbackPortalRequestTest, CookiesFollowTheSettings) {
    auto token =
        FeedbackTokenInfo::parse(makeTokenText(1, "https://fb.example", R"("web_domain":"https://web.example/base",)"));
    ASSERT_TRUE(token);
    // The empty text and the absent one have the same effect: neither gets a cookie.
    FeedbackPortalRequest::Options options{true, FeedbackPageTheme::dark, std::string(), std::nullopt};
    auto cookies = FeedbackPortalRequest::pageCookies(token, options);
    EXPECT_EQ(cookies["FB-Nav"], "1");
    EXPECT_EQ(cookies["FB-PageTheme"], "dark");
    EXPECT_EQ(cookies["FB-Authorization"], *token->tokenString);
    EXPECT_EQ(cookies.count("FB-SkinName") + cookies.count("FB-ClientPreferLang"), 0u);
    EXPECT_EQ(cookies["Fb-Extra-Info-SDK-Version"], "2.9.0");
    // The semicolon in the search text rules out a longer value such as 10.
    EXPECT_NE(FeedbackPortalRequest::cookieHeader(cookies).find("FB-Nav=1;"), std::string::npos);

    token->tokenString.reset();
    EXPECT_EQ(FeedbackPortalRequest::pageCookies(token, options).count("FB-Authorization"), 0u);
    // A portal on plain http never gets the token.
    auto plain =
        FeedbackTokenInfo::parse(makeTokenText(1, "https://fb.example", R"("web_domain":"http://web.example",)"));
    EXPECT_EQ(FeedbackPortalRequest::pageCookies(plain, options).count("FB-Authorization"), 0u);
}

TEST(FeedbackPortalRequestTest, PageAddressIsTheWebDomainAndTheRoute) {
    auto token =
        FeedbackTokenInfo::parse(makeTokenText(1, "https://fb.example", R"("web_domain":"https://web.example/base",)"));
    // The route is added after the web domain's own path, so /base is kept.
    EXPECT_EQ(FeedbackPortalRequest::pageAddress(*token, FeedbackPath::home()), "https://web.example/base/main");
    EXPECT_EQ(FeedbackPortalRequest::pageAddress(*token, FeedbackPath::detail("9")),
              "https://web.example/base/qa_detail/9");
    // The space makes the address invalid, and the result is then empty instead of a broken
    // address.
    token->webDomain = "https://web example";
    EXPECT_FALSE(FeedbackPortalRequest::pageAddress(*token, FeedbackPath::home()));
    // A well-formed address is not enough; the file scheme is refused.
    EXPECT_FALSE(FeedbackPortalRequest::isWebAddress("file:///etc/passwd"));
    EXPECT_TRUE(FeedbackPortalRequest::isWebAddress("https://web.example/x"));
}

} // namespace
