/*
 * Drives the script bridge as a portal page would: an origin, a message name and a JSON body go
 * in, and the reply is the script text handed to evaluateScript. FakePortal records these scripts,
 * and Host acts as both data source and delegate. The bridge reaches Host through the shared
 * Quillet object, which the fixture replaces before and after each test. Because send drains the
 * loop, scripts and events can be checked right after it.
 */
#include "Quillet/Classes/WebView/FeedbackScriptBridge.h"
#include "Quillet/Quillet.h"
#include "tests/Quillet/FakeFeedbackService.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Quillet;

namespace {

const std::string kPage = "https://web.example/p/main";
// The origin is the page address without its path, and it is what a message must match to be
// answered.
const std::string kOrigin = "https://web.example";

class FakePortal final : public FeedbackPortalController {
public:
    FeedbackPath path = FeedbackPath::home();
    std::vector<std::string> scripts;
    bool opaque = false;
    // Empty by default, so the portal has no window to open a file panel on until a test supplies
    // one.
    std::unique_ptr<FeedbackWindow> window;
    const FeedbackPath& feedbackPath() const override { return path; }
    FeedbackWindow* feedbackWindow() override { return window.get(); }
    void evaluateScript(const std::string& script) override { scripts.push_back(script); }
    void makeWebViewOpaque() override { opaque = true; }
};

// Answers inside each call, so a reply never waits for a second event from the host.
class Host final : public FeedbackDataSource, public FeedbackDelegate {
public:
    std::optional<std::string> token;
    JsonValue::Object extra;
    std::optional<std::string> chosen;
    std::vector<FeedbackEvent> events;
    // One entry per finished log upload. An entry without an error means success, which differs
    // from having no entry.
    std::vector<std::optional<Error>> finished;
    void responseToken(TokenAnswer answer) override { answer(token, std::nullopt); }
    JsonValue::Object extraInfo() override { return extra; }
    void logFileModels(FeedbackPortalController&, std::function<void(FeedbackLogFiles)> done) override { done({}); }
    void showNativePage(FeedbackPortalController&, const std::string&, const std::string&,
                        std::function<void(std::string)> onChosen, std::function<void()>,
                        std::function<void()> notImplemented) override {
        // A set chosen plays a native page that returns at once; otherwise the host reports that
        // it has no such page.
        if (chosen)
            onChosen(*chosen);
        else
            notImplemented();
    }
    void didReceive(FeedbackPortalController&, const FeedbackEvent& event) override { events.push_back(event); }
    void didFinishUploadLogFiles(FeedbackPortalController&, const std::optional<Error>& e) override {
        finished.push_back(e);
    }
};

class ScriptBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        Quillet::Quillet::shared() = std::make_shared<Quillet::Quillet>();
        Quillet::Quillet::shared()->dataSource = host;
        Quillet::Quillet::shared()->delegate = host;
        bridge->setPageURL(kPage);
    }
    // The shared object would otherwise carry this host and its token into the next test.
    void TearDown() override { Quillet::Quillet::shared() = std::make_shared<Quillet::Quillet>(); }

    void send(const std::string& name, const std::string& body, const std::string& origin = kOrigin) {
        bridge->receive(origin, name, body);
        testLoop().drain();
    }

    FakeFeedbackService service;
    std::shared_ptr<Host> host = std::make_shared<Host>();
    // The bridge is built on the portal, so the portal is declared first and destroyed after it.
    FakePortal portal;
    std::shared_ptr<FeedbackScriptBridge> bridge = std::make_shared<FeedbackScriptBridge>(portal);
};

TEST_F(ScriptBridgeTest, AnswersOnlyThePortalsHttpsOrigin) {
    host->token = makeTokenText(ManualClock::kDefaultWallStart + 3600);
    const std::string body = R"({"on_success":"cb.ok","on_error":"cb.err"})";
    // These differ from the page's origin by scheme, by port and by host, and the last is empty.
    for (const auto* origin : {"http://web.example", "https://web.example:8443", "https://evil.example", ""})
        send("get_token", body, origin);
    EXPECT_TRUE(portal.scripts.empty());
    // The host is compared without regard to letter case, and 443 is the default port of https, so
    // this is the same origin.
    send("get_token", body, "https://WEB.example:443");
    ASSERT_EQ(portal.scripts.size(), 1u);
    EXPECT_EQ(portal.scripts[0], "cb.ok('" + *host->token + "');");

    // A portal that is not on https answers nobody.
    bridge->setPageURL("http://web.example/p/main");
    // Here the origin equals the page's own, so the missing https alone is what stops the reply.
    send("get_token", body, "http://web.example");
    EXPECT_EQ(portal.scripts.size(), 1u);
}

TEST_F(ScriptBridgeTest, MalformedMessagesGetNoReply) {
    host->token = makeTokenText(ManualClock::kDefaultWallStart + 3600);
    // send takes a text and cannot pass an absent body, so the bridge is called directly.
    bridge->receive(kOrigin, "get_token", std::nullopt);
    send("get_token", R"(["cb.ok"])");
    send("get_token", "{}");
    // Both callback names are required up front, even though only one of them would be called.
    send("get_token", R"({"on_success":"cb.ok"})");
    send("get_token", R"({"on_success":5,"on_error":"cb.err"})");
    // The name is placed in the script as code, not as a quoted text, so anything other than a
    // dotted name is refused. That also covers the empty part in cb..ok.
    send("get_token", R"({"on_success":"alert(document.cookie)//","on_error":"cb.err"})");
    send("get_token", R"({"on_success":"cb..ok","on_error":"cb.err"})");
    send("unknown_message", R"({"on_success":"cb.ok"})");
    EXPECT_TRUE(portal.scripts.empty());
    // Each part between dots may hold $, _ and digits, but may not start with a digit or be empty.
    EXPECT_TRUE(FeedbackScriptBridge::isCallbackName("window.$feedback._cb1"));
    EXPECT_FALSE(FeedbackScriptBridge::isCallbackName("1cb"));
    EXPECT_FALSE(FeedbackScriptBridge::isCallbackName("cb."));
}

TEST_F(ScriptBridgeTest, TokenFailureAnswersZeroAndMissingTextAnswersNothing) {
    // The host has no token set, so the fetch fails. The error callback gets the bare number 0,
    // not a quoted text.
    send("get_token", R"({"on_success":"onOk","on_error":"onErr"})");
    ASSERT_EQ(portal.scripts.size(), 1u);
    EXPECT_EQ(portal.scripts[0], "onErr(0);");
    EXPECT_EQ(Quillet::Quillet::shared()->tokenInfo, std::nullopt);
}

TEST_F(ScriptBridgeTest, TextsCannotLeaveTheirLiteral) {
    EXPECT_EQ(FeedbackScriptBridge::literal("a'b\\c\nd\x01", '\''), "'a\\'b\\\\c\\nd\\u0001'");
    // The last three bytes are U+2028, a line separator that older JavaScript treats as the end of
    // a line inside a literal.
    EXPECT_EQ(FeedbackScriptBridge::literal("say \"hi\"\xE2\x80\xA8", '"'), "\"say \\\"hi\\\"\\u2028\"");
    // The literal is in double quotes, so the double quote and the line break are escaped while
    // the single quote stays as it is. The alert remains part of the text.
    host->chosen = "a\"b\nc');alert(1);//";
    send("show_native_page",
         R"({"native_page_key":"k","feedback_parameters":"{}","on_chosen":"cb.chosen","on_cancel":"cb.c"})");
    ASSERT_EQ(portal.scripts.size(), 1u);
    EXPECT_EQ(portal.scripts[0], "cb.chosen(\"a\\\"b\\nc');alert(1);//\");");
}

TEST_F(ScriptBridgeTest, NativePageWithoutOneCallsNotImplementedWhenNamed) {
    // on_not_implemented is optional. Without it the message is still accepted, but the page hears
    // nothing.
    send("show_native_page", R"({"native_page_key":"k","feedback_parameters":"{}","on_chosen":"a","on_cancel":"b"})");
    EXPECT_TRUE(portal.scripts.empty());
    send(
        "show_native_page",
        R"({"native_page_key":"k","feedback_parameters":"{}","on_chosen":"a","on_cancel":"b","on_not_implemented":"c"})");
    EXPECT_EQ(portal.scripts, std::vector<std::string>{"c();"});
}

TEST_F(ScriptBridgeTest, EventsReachTheHostAndPageEventsShowTheView) {
    // The extra type makes this event Unknown. The host still receives it, but the view is not
    // shown.
    send("event_call_back", R"({"event":"page_load_success","event_params":{"type":"add","page_path":"/main"}})");
    ASSERT_EQ(host->events.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<FeedbackEvent::Unknown>(host->events[0].value));
    EXPECT_FALSE(portal.opaque);
    // A failed load makes the view opaque too, so the user sees the page in either case.
    send("event_call_back", R"({"event":"page_load_fail","event_params":{"page_path":"/list"}})");
    ASSERT_EQ(host->events.size(), 2u);
    const auto* failed = std::get_if<FeedbackEvent::PageLoadResult>(&host->events[1].value);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->failure->description(), "");
    EXPECT_TRUE(portal.opaque);
    // Parameters that are not an object drop the message before it reaches the host.
    send("event_call_back", R"({"event":"x","event_params":"not an object"})");
    EXPECT_EQ(host->events.size(), 2u);
    EXPECT_TRUE(portal.scripts.empty());
}

TEST_F(ScriptBridgeTest, ExtraInformationLayersWithTheLibraryLast) {
    // Later layers win. The path's count replaces the host's 3, and the library's log_collect_id
    // replaces the host's. The prefix is added to each key, and the keys come out sorted.
    host->extra = {{"log_collect_id", JsonValue("host")}, {"count", JsonValue(3)}};
    portal.path = FeedbackPath::home(std::nullopt, FeedbackPath::Parameters{{"count", "path"}});
    Quillet::Quillet::shared()->clientExtraInfo = {{"log_collect_id", JsonValue("lib")}};
    send("get_client_extra_info", R"({"on_success":"cb.info"})");
    ASSERT_EQ(portal.scripts.size(), 1u);
    EXPECT_EQ(portal.scripts[0], R"(cb.info({"Fb-Extra-Info-count":"path","Fb-Extra-Info-log_collect_id":"lib"},{});)");
}

TEST_F(ScriptBridgeTest, LogUploadWithoutDataSourceAnswersAnEmptyText) {
    // The delegate stays in place, so the end of the upload is still reported, without an error.
    // The page gets its success callback with an empty text.
    Quillet::Quillet::shared()->dataSource.reset();
    send("get_dv_urls", R"({"type":"log","on_success":"cb.ok","on_error":"cb.err"})");
    EXPECT_EQ(portal.scripts, std::vector<std::string>{"cb.ok('');"});
    ASSERT_EQ(host->finished.size(), 1u);
    EXPECT_FALSE(host->finished[0]);
}

TEST_F(ScriptBridgeTest, FilePanelsNeedAWindow) {
    // Without a window neither message is answered, not even through its error or cancel callback.
    send("get_dv_urls", R"({"type":"video","on_success":"cb.ok","on_error":"cb.err"})");
    send("download_file",
         R"({"file_url":"https://web.example/f","file_name":"f","on_success":"a","on_error":"b","on_cancel":"c"})");
    EXPECT_TRUE(portal.scripts.empty());

    // Stands for a user who dismisses each panel at once.
    class Cancelling final : public FeedbackWindow {
        void beginOpenPanel(const OpenPanelOptions&,
                            std::function<void(std::optional<std::vector<std::filesystem::path>>)> done) override {
            done(std::nullopt);
        }
        void beginSavePanel(const SavePanelOptions&,
                            std::function<void(std::optional<std::filesystem::path>)> done) override {
            done(std::nullopt);
        }
    };
    portal.window = std::make_unique<Cancelling>();
    send("get_dv_urls", R"({"type":"video","on_success":"cb.ok","on_error":"cb.err"})");
    send("download_file",
         R"({"file_url":"https://web.example/f","file_name":"f","on_success":"a","on_error":"b","on_cancel":"c"})");
    // Cancelling is reported in two ways: the open panel calls on_error with 1, and the save panel
    // calls on_cancel with no argument.
    EXPECT_EQ(portal.scripts, (std::vector<std::string>{"cb.err(1);", "c();"}));
    // The panel comes before any network traffic, so a cancelled choice costs no request.
    EXPECT_TRUE(service.requests.empty());
}

} // namespace
