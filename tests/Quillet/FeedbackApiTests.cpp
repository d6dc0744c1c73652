/*
 * Checks how API operations become HTTP requests, how replies are judged, and how a Quillet object
 * fetches and reuses its token. The first fixture sets the global current token, which the request
 * builder reads for domains and headers, and then inspects built requests or sends them through
 * the fake service. The second gives a Quillet object a scripted data source and counts how often
 * it is asked. Promises settle through the test loop, so a test drains it before reading a result.
 */
#include "Dravin/WebURL.h"
#include "Quillet/FeedbackClientInfo.h"
#include "Quillet/FeedbackHelper.h"
#include "Quillet/Quillet.h"
#include "tests/Quillet/FakeFeedbackService.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Quillet;

namespace {

// Token end times are offsets from the manual clock's start, so no test depends on the real time.
const double kNow = ManualClock::kDefaultWallStart;

class FeedbackApiTest : public testing::Test {
protected:
    void SetUp() override {
        FeedbackClientInfo::setPreferLang("de");
        currentTokenInfo() = FeedbackTokenInfo::parse(makeTokenText(kNow + 3600));
    }
    // The current token is global, so it is cleared here to keep it out of later tests.
    void TearDown() override { currentTokenInfo().reset(); }

    // Notes a failure when no request can be built, but hands back an empty one so that the test
    // goes on instead of dereferencing nothing.
    HTTPRequest build(FeedbackApi::Operation op) {
        auto request = makeFeedbackRequest(FeedbackApi{std::move(op)});
        EXPECT_TRUE(request);
        return request ? *request : HTTPRequest{};
    }
    // Splits a form body at each & and at the first = of a pair, decoding the value but not the
    // key. For example, a=1&b=x%2Fy gives 1 for a and x/y for b. Each pair must hold an = and
    // valid escapes, and a repeated key keeps its last value.
    static std::map<std::string, std::string> form(const std::string& body) {
        std::map<std::string, std::string> fields;
        size_t start = 0;
        while (start < body.size()) {
            auto end = body.find('&', start);
            auto pair = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
            auto eq = pair.find('=');
            fields[pair.substr(0, eq)] = *Dravin::percentDecoded(pair.substr(eq + 1));
            // After the last pair end is npos, and npos + 1 wraps to 0, so without this break the
            // loop would start again from the front.
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return fields;
    }

    FakeFeedbackService service;
};

TEST_F(FeedbackApiTest, IdentityHeadersComeFromTheCurrentToken) {
    // The part up to /api comes from the token's fb_domain, the rest from the operation.
    auto request = build(FeedbackApi::GetUploadToken{UploadFileType::log});
    EXPECT_EQ(request.url, "https://fb.example/api/v1/dravin/token/?type=user_log");
    EXPECT_EQ(request.method, ::HTTPMethod::get);
    EXPECT_EQ(request.headers["FB-ClientPreferLang"], "de");
    EXPECT_EQ(request.headers["FB-Authorization"], *currentTokenInfo()->tokenString);
    EXPECT_EQ(request.headers["FB-ProductTag"], "velkor");
    EXPECT_FALSE(request.body);

    // Removing just the text keeps the rest of the token, so the authorization header goes while
    // the product tag stays.
    currentTokenInfo()->tokenString.reset();
    auto anonymous = build(FeedbackApi::GetUnreadList{});
    EXPECT_EQ(anonymous.headers.count("FB-Authorization"), 0u);
    EXPECT_EQ(anonymous.headers["FB-ProductTag"], "velkor");
}

TEST_F(FeedbackApiTest, DownloadsCarryTheIdentityOnlyToTheServiceOverHttps) {
    auto own = build(FeedbackApi::Download{"https://web.example/p/files/1", std::nullopt});
    EXPECT_EQ(own.url, "https://web.example/p/files/1");
    EXPECT_EQ(own.headers.count("FB-Authorization"), 1u);
    // These fail to match the web domain by host, by scheme and by port. The request is still
    // built, but with no headers at all.
    for (const auto* other :
         {"https://elsewhere.example/f", "http://web.example/p/files/1", "https://web.example:8443/f"}) {
        auto request = build(FeedbackApi::Download{other, std::nullopt});
        EXPECT_TRUE(request.headers.empty()) << other;
    }
    // An address that cannot be parsed gives no request, rather than one with a bad URL.
    EXPECT_FALSE(makeFeedbackRequest(FeedbackApi{FeedbackApi::Download{"not a url", std::nullopt}}));
}

TEST_F(FeedbackApiTest, FormsAreSortedEscapedAndTyped) {
    // Empty collections are still sent for Add, as {} for questions and [] for logs.
    auto add = build(FeedbackApi::Add{{}, {}, {}});
    EXPECT_EQ(add.method, ::HTTPMethod::post);
    EXPECT_EQ(add.headers["Content-Type"], "application/x-www-form-urlencoded");
    auto fields = form(*add.body);
    EXPECT_EQ(fields["extra_questions"], "{}");
    EXPECT_EQ(fields["client_log_urls"], "[]");
    EXPECT_EQ(fields["client_extra_info"], R"({"Fb-Extra-Info-SDK-Version":"2.9.0"})");
    EXPECT_EQ(fields["system_type"], "macOS");
    EXPECT_TRUE(add.body->starts_with("app_version_code="));

    // Questions become the members of one JSON object, keyed by their names, and slashes are
    // escaped, so x/y is written x\/y. Extra keys get their prefix before they are merged, which
    // is how SDK-Version replaces the built-in 2.9.0.
    auto error = build(FeedbackApi::ErrorCodeAdd{{FeedbackQuestion("k", AnyCodable{std::vector<std::string>{"a", "b"}}),
                                                  FeedbackQuestion("k2", AnyCodable{std::string("x/y")})},
                                                 {std::make_shared<FeedbackLogFile>("L", "https://s/f/1")},
                                                 {{"SDK-Version", "mine"}, {"id", "7"}}});
    EXPECT_EQ(error.headers["Content-Type"], "application/x-www-form-urlencoded; charset=utf-8");
    auto errorFields = form(*error.body);
    EXPECT_EQ(errorFields["extra_questions"], R"({"k":["a","b"],"k2":"x\/y"})");
    EXPECT_EQ(errorFields["client_log_urls"], R"([{"show_name":"L","url":"https:\/\/s\/f\/1"}])");
    EXPECT_EQ(errorFields["client_extra_info"], R"({"Fb-Extra-Info-SDK-Version":"mine","Fb-Extra-Info-id":"7"})");
    // The decoded fields cannot show whether escaping took place, so this looks for an escaped
    // colon in the raw body.
    EXPECT_NE(error.body->find("%3A"), std::string::npos);

    // Stash leaves out fields that have no value, even extra_questions, which Add sends as {}. The
    // sum is zero only if all three are absent.
    auto stash = form(*build(FeedbackApi::Stash{{}, {}, std::nullopt, std::nullopt}).body);
    EXPECT_EQ(stash.count("fb_page") + stash.count("no_redirect") + stash.count("extra_questions"), 0u);
    auto stashed = form(*build(FeedbackApi::Stash{{}, {}, FeedbackPage::list, false}).body);
    EXPECT_EQ(stashed["fb_page"], "list");
    // A false flag is sent as 0, which differs from leaving it out.
    EXPECT_EQ(stashed["no_redirect"], "0");
}

TEST_F(FeedbackApiTest, ClientLogsCarryTheCommonHeaders) {
    auto request = build(FeedbackApi::ClientLogs{
        {FeedbackClientLog(FeedbackClientLogEvent::pageShowTime, {"", "/main", 1500, std::nullopt})}});
    EXPECT_EQ(request.headers["Content-Type"], "application/json");
    auto body = JsonValue::parse(*request.body);
    ASSERT_TRUE(body);
    // Six is also the size of FeedbackClientInfo::commonHeaders(), which the model tests check.
    EXPECT_EQ(body->member("extra")->object()->size(), 6u);
    const auto& log = body->member("logs")->array()->front();
    EXPECT_EQ(*log.member("event")->string(), "page_show_time");
    EXPECT_EQ(*log.member("data")->member("delta_time")->integer(), 1500);
}

TEST_F(FeedbackApiTest, NoServiceDomainSendsNothing) {
    // The service address comes from the token, so without one both calls must fail before they
    // reach the sender. That holds for the download too, although its own address is complete.
    currentTokenInfo().reset();
    auto langs = requestFeedbackApi<DataResponse<LangConfigs>>(FeedbackApi{FeedbackApi::GetLangConfig{}});
    auto download = requestFeedbackDownload({"https://x/y", std::nullopt});
    testLoop().drain();
    ASSERT_TRUE(langs.isRejected());
    EXPECT_EQ(langs.error()->description(), BaseErrorText::noDomain);
    EXPECT_TRUE(download.isRejected());
    EXPECT_TRUE(service.requests.empty());
}

TEST_F(FeedbackApiTest, EnvelopeStatusDecides) {
    // An empty description means that the error text is not compared.
    struct Case {
        int status;
        std::string body;
        bool fulfilled;
        std::string description;
    };
    // The status in the body decides, in either letter case, and not the HTTP code: a 500 with ok
    // is fulfilled and a 200 with fail is rejected. The last body has good data but lacks msg,
    // which the envelope requires.
    const std::vector<Case> cases = {
        {200, R"({"status":"OK","msg":"","data":{"lang":{"langs":["a"],"default":"a"}}})", true, ""},
        {500, R"({"status":"ok","msg":"","data":{"lang":{"langs":["a"],"default":"a"}}})", true, ""},
        {200, R"({"status":"fail","msg":"no such product"})", false, "no such product"},
        {200, R"({"status":"fail"})", false, ""},
        {200, "", false, ""},
        {200, R"({"status":"ok","data":{"lang":{"langs":["a"],"default":"a"}}})", false, ""},
    };
    for (const auto& c : cases) {
        service.responder = [&](const HTTPRequest&) { return HTTPResponse{c.status, {}, c.body}; };
        auto reply = requestFeedbackApi<DataResponse<LangConfigs>>(FeedbackApi{FeedbackApi::GetLangConfig{}});
        testLoop().drain();
        EXPECT_EQ(reply.isFulfilled(), c.fulfilled) << c.body;
        if (!c.description.empty()) {
            EXPECT_EQ(reply.error()->description(), c.description);
        }
    }
}

// Answers inside the call with whatever token and error the test has set. A reused token shows as
// an unchanged asked.
class FakeSource final : public FeedbackDataSource {
public:
    std::optional<std::string> token;
    std::optional<Error> error;
    int asked = 0;
    void responseToken(TokenAnswer answer) override {
        ++asked;
        answer(token, error);
    }
    void logFileModels(FeedbackPortalController&, std::function<void(FeedbackLogFiles)> done) override { done({}); }
};

class QuilletEntryTest : public testing::Test {
protected:
    void SetUp() override {
        quillet = std::make_shared<Quillet::Quillet>();
        quillet->dataSource = source;
        // fetchTokenInfo passes its token on to the upload manager, where the reuse test reads it
        // back.
        quillet->setUploadManager(std::make_shared<FeedbackUploadManager>());
    }
    std::shared_ptr<Quillet::Quillet> quillet;
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    FakeFeedbackService service;
};

TEST_F(QuilletEntryTest, TokenIsReusedUntilTenSecondsBeforeItsEnd) {
    // The token has 11 seconds left at first, more than the limit of 10, so the second fetch
    // reuses it. After advance(1) exactly 10 are left, which already counts as too few, and the
    // source is asked again.
    source->token = makeTokenText(kNow + 11);
    auto first = quillet->fetchTokenInfo();
    testLoop().drain();
    ASSERT_TRUE(first.isFulfilled());
    EXPECT_EQ(quillet->uploadManager()->token->tokenString, source->token);
    (void)quillet->fetchTokenInfo();
    EXPECT_EQ(source->asked, 1);
    testLoop().advance(1);
    (void)quillet->fetchTokenInfo();
    // The source is asked within fetchTokenInfo itself, so the count is right before the loop is
    // drained.
    EXPECT_EQ(source->asked, 2);
    quillet->resetToken();
    source->token = makeTokenText(kNow + 3600);
    (void)quillet->fetchTokenInfo();
    EXPECT_EQ(source->asked, 3);
}

TEST_F(QuilletEntryTest, TokenAnswersDecideTheOutcome) {
    // A usable token wins over an error that comes with it.
    source->token = makeTokenText(kNow + 100);
    source->error = Error("Host", 1, "late");
    auto both = quillet->fetchTokenInfo();
    testLoop().drain();
    EXPECT_TRUE(both.isFulfilled());

    // Without the reset, the stored token, with 100 seconds left, would be reused and the source
    // not asked.
    quillet->resetToken();
    source->token.reset();
    source->error.reset();
    auto none = quillet->fetchTokenInfo();
    testLoop().drain();
    EXPECT_EQ(none.error()->description(), "get token error");

    // A text that does not parse counts as no token, and the source's own error is then passed on
    // in place of the built-in text.
    source->token = "not a token";
    source->error = Error("Host", 2, "mine");
    auto malformed = quillet->fetchTokenInfo();
    testLoop().drain();
    EXPECT_TRUE(malformed.error()->is("Host", 2));
    EXPECT_FALSE(quillet->tokenInfo);
}

TEST_F(QuilletEntryTest, PreferredLanguageIsKeptWhenCleared) {
    quillet->setClientPreferLang("ja-JP");
    EXPECT_EQ(FeedbackClientInfo::preferLang(), "ja-JP");
    // Clearing empties the object's own setting, but the value already handed to
    // FeedbackClientInfo stays in force.
    quillet->setClientPreferLang(std::nullopt);
    EXPECT_FALSE(quillet->clientPreferLang);
    EXPECT_EQ(FeedbackClientInfo::preferLang(), "ja-JP");
}

TEST_F(QuilletEntryTest, EmptyUnreadListAnswersZeroLikeAFailure) {
    source->token = makeTokenText(kNow + 3600);
    service.responder = [](const HTTPRequest&) { return FakeFeedbackService::ok(R"({"unread_list":[]})"); };
    // Starts unset, so a 0 at the end proves that the callback ran.
    std::optional<int> count;
    quillet->getUnreadCount([&](int n) { count = n; });
    testLoop().drain();
    EXPECT_EQ(count, 0);
}

TEST_F(QuilletEntryTest, AddFeedbackWithoutLogsSendsNoUpload) {
    service.responder = [](const HTTPRequest&) { return FakeFeedbackService::ok(R"({"id":12})"); };
    Quillet::Quillet::shared() = quillet;
    auto token = FeedbackTokenInfo::parse(makeTokenText(kNow + 3600));
    auto id = FeedbackHelper::addFeedback(*token, {FeedbackQuestion("hello")}, {}, {});
    testLoop().drain();
    ASSERT_TRUE(id.isFulfilled());
    EXPECT_EQ(*id.value(), 12);
    // The one request is the submission itself, so neither an upload token nor an upload was asked
    // for.
    ASSERT_EQ(service.requests.size(), 1u);
    // %5B%5D is the escaped form of [], an empty list of log addresses.
    EXPECT_NE(service.requests[0].body->find("client_log_urls=%5B%5D"), std::string::npos);
    Quillet::Quillet::shared() = std::make_shared<Quillet::Quillet>();
}

} // namespace
