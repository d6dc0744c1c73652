// The page's prompt() bridge without a web view: names, origins, parameters and answers.

#include "Common/Tools/JsonValue.h"
#include "Module/MessageCenter/ViewController/BaseWebScriptBridge.h"
#include "Module/MessageCenter/ViewController/DeepLinkHandler.h"
#include "Platform/Pasteboard.h"
#include "Platform/fake/FakePasteboard.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

// The page the bridge is made for. Its origin, meaning scheme, host and port without the path, is
// the one that is given tickets.
constexpr char kPage[] = "https://127.0.0.1:18443/message-center";
constexpr char kOrigin[] = "https://127.0.0.1:18443";

// Calls go into a bridge whose host functions write to the fixture's own fields, so a test reads
// an operation's effect from `opened`, `items`, `titles`, `closes` and the fake pasteboard, and
// its answer from `call`.
class BaseWebScriptBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        Pasteboard::setGeneral(pasteboard);
        DeepLinkActions actions;
        actions.openURL = [this](const std::string& url) { opened.push_back(url); };
        DeepLinkHandler::setActions(actions);
        host.closeWindow = [this] { ++closes; };
        // Removes the last item only when there are four, so the three basic items stay however
        // often it is called.
        host.trimToolbarItems = [this] {
            if (items.size() == 4)
                items.pop_back();
        };
        host.toolbarHasItem = [this](const std::string& id) { return std::ranges::count(items, id) > 0; };
        host.insertToolbarItem = [this](const std::string& id) { items.push_back(id); };
        host.setTitle = [this](const std::string& title) { titles.push_back(title); };
    }
    void TearDown() override {
        // The link actions and the general pasteboard are shared by the whole program, and the
        // actions capture this fixture. They are put back so that later tests do not call into a
        // fixture that is gone.
        DeepLinkHandler::setActions({});
        Pasteboard::setGeneral(nullptr);
    }

    BaseWebScriptBridge make() {
        return BaseWebScriptBridge(
            host,
            [this] {
                // Counted before the outcome is chosen, so failed requests count too. The number
                // is part of the ticket, which would show up a ticket handed out twice.
                ++ticketRequests;
                return ticketFails ? Promise<std::string>::rejected(Error("test", 1, "The service is away"))
                                   : Promise<std::string>::fulfilled("T-" + std::to_string(ticketRequests));
            },
            kPage);
    }
    // The answer as JSON; null for a null answer.
    JsonValue call(BaseWebScriptBridge& bridge, const std::string& name, std::optional<std::string> params = {},
                   const std::string& origin = kOrigin, const std::string& page = kPage) {
        // Two levels of absence: the outer optional is empty until the bridge answers, the inner
        // one when the answer is null. Without the outer one, a lost answer would look like a null
        // answer.
        std::optional<BaseWebScriptBridge::Answer> answer;
        bridge.handleBridgeCall(origin, page, name, params, [&](const BaseWebScriptBridge::Answer& a) { answer = a; });
        // An answer may wait for a promise, as a ticket does, so the loop is run before looking.
        testLoop().drain();
        EXPECT_TRUE(answer.has_value()) << name << " was never answered";
        // Both absences come back as JSON null, but a missing answer has already failed the test
        // by this point.
        if (!answer || !*answer)
            return nullptr;
        auto parsed = JsonValue::parse(**answer);
        EXPECT_TRUE(parsed.ok()) << **answer;
        return parsed.ok() ? parsed.value() : JsonValue();
    }
    static JsonValue error(int code, const char* msg) {
        return JsonValue(JsonValue::Object{{"code", code}, {"msg", msg}});
    }
    static JsonValue ok() { return JsonValue(JsonValue::Object{{"code", 0}}); }

    BaseWebBridgeHost host;
    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    std::vector<std::string> opened;
    // The toolbar starts with three items, so a fourth is the one the page asked for.
    std::vector<std::string> items{"toolbarItemGoBack", "toolbarItemTitle", "NSToolbarFlexibleSpaceItem"};
    std::vector<std::string> titles;
    int closes = 0;
    int ticketRequests = 0;
    bool ticketFails = false;
};

TEST_F(BaseWebScriptBridgeTest, UnknownNamesAndForeignFramesGetUnsupportedApi) {
    auto bridge = make();
    struct Case {
        const char* name;
        const char* origin;
    };
    // Names are matched by exact case, and an origin with another scheme, port or host is refused
    // even for a known name. Browsers write an opaque origin as the word null, and that is refused
    // too.
    for (const auto& c :
         {Case{"openFile", kOrigin}, Case{"GETTICKET", kOrigin}, Case{"getTicket", "http://127.0.0.1:18443"},
          Case{"getTicket", "https://127.0.0.1:18444"}, Case{"getHeaderParams", "https://evil.test"},
          Case{"getTicket", "null"}, Case{"getTicket", ""}})
        EXPECT_EQ(call(bridge, c.name, "{}", c.origin), error(-1002, "unsupported api")) << c.name << " " << c.origin;
    // The refusal comes before any work: the ticket service was not asked once.
    EXPECT_EQ(ticketRequests, 0);
}

// A page the host shows from another host (a link a page handed over) is served, but never given a ticket.
TEST_F(BaseWebScriptBridgeTest, APageOfAnotherHostGetsNoTicket) {
    auto bridge = make();
    // Another spelling of the local host or another port is already another origin, as the
    // comparison is on the text and not on where it leads.
    for (const char* other : {"https://news.example", "https://localhost:18443", "https://127.0.0.1:18444"}) {
        const std::string page = std::string(other) + "/article";
        // Here the frame's origin matches the page shown, so the call itself is allowed; the
        // ticket is refused because the page is not the one the bridge was made for.
        EXPECT_EQ(call(bridge, "getTicket", "", other, page), error(-1002, "unsupported api")) << other;
        EXPECT_EQ(call(bridge, "onCopy", R"({"text":"y"})", other, page), ok()) << other;
    }
    EXPECT_EQ(ticketRequests, 0);
    // The bridge's own page still gets a ticket, and its number 1 shows that the refused calls
    // used none up.
    EXPECT_EQ(call(bridge, "getTicket"), JsonValue(JsonValue::Object{{"code", 0}, {"ticket", "T-1"}}));
}

TEST_F(BaseWebScriptBridgeTest, EachGetTicketAsksTheServiceOnce) {
    auto bridge = make();
    // The parameters are not read for a ticket, so text that is not JSON does no harm.
    EXPECT_EQ(call(bridge, "getTicket", "anything"), JsonValue(JsonValue::Object{{"code", 0}, {"ticket", "T-1"}}));
    EXPECT_EQ(call(bridge, "getTicket"), JsonValue(JsonValue::Object{{"code", 0}, {"ticket", "T-2"}}));
    ticketFails = true;
    // The service's own message is passed on to the page under the bridge's code for a failed
    // request.
    EXPECT_EQ(call(bridge, "getTicket"), error(-100, "The service is away"));
    EXPECT_EQ(ticketRequests, 3);
}

TEST_F(BaseWebScriptBridgeTest, OperationsReadTheirParameters) {
    auto bridge = make();
    struct Case {
        const char* name;
        std::optional<std::string> params;
        JsonValue answer;
    };
    // The operations differ in strictness. A link must be text, use the app's own scheme and lead
    // to an address that may be opened, so a file address is refused. Client status accepts
    // anything. The toolbar setting refuses a list with an unknown icon, but passes over a value
    // that is not a list, or broken JSON, and still answers ok.
    const Case cases[] = {
        {"onHandleUri", R"({"uri":"dorvane://internal/openBrowser?url=https://a.test"})", ok()},
        {"onHandleUri", R"({"uri":"https://a.test"})", error(-1001, "invalid params")},
        {"onHandleUri", R"({"uri":"dorvane://internal/openBrowser?url=file:///etc/passwd"})",
         error(-1001, "invalid params")},
        {"onHandleUri", R"({"uri":5})", error(-1001, "invalid params")},
        {"onHandleUri", "not json", error(-1001, "invalid params")},
        {"onHandleUri", std::nullopt, error(-1001, "invalid params")},
        {"onCopy", R"({"text":"x"})", ok()},
        {"onCopy", R"(["x"])", error(-1001, "invalid params")},
        {"syncClientStatus", "not json", ok()},
        {"syncClientStatus", R"({"status":"other"})", ok()},
        {"setNavConfig", R"({"right_icon":["somethingElse"]})", error(-1001, "invalid params")},
        {"setNavConfig", R"({"right_icon":"markAllMessagesAsRead"})", ok()},
        {"setNavConfig", "{", ok()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(call(bridge, c.name, c.params), c.answer) << c.name << " " << c.params.value_or("(none)");
    // The cases share one bridge and one fixture, so this also shows that the refused links opened
    // nothing.
    EXPECT_EQ(opened, std::vector<std::string>{"https://a.test"});
    EXPECT_EQ(pasteboard->string(), "x");
    // The setting that answered ok with text in place of a list added no item.
    EXPECT_EQ(items.size(), 3u);
}

TEST_F(BaseWebScriptBridgeTest, TheToolbarGetsOneMarkAllItemAndLosesIt) {
    auto bridge = make();
    const std::string markAll = R"({"right_icon":["markAllMessagesAsRead"]})";
    EXPECT_EQ(call(bridge, "setNavConfig", markAll), ok());
    // Sent twice because the page may repeat its setting; the bridge asks the host whether the
    // item is there before inserting it.
    EXPECT_EQ(call(bridge, "setNavConfig", markAll), ok());
    EXPECT_EQ(std::ranges::count(items, "markAllMessagesAsRead"), 1);
    // An empty list takes the extra item away, from four to three. Repeating it below finds three
    // and removes nothing.
    EXPECT_EQ(call(bridge, "setNavConfig", R"({"right_icon":[]})"), ok());
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(call(bridge, "setNavConfig", R"({"right_icon":[]})"), ok());
    EXPECT_EQ(items.size(), 3u) << "three items stay";

    EXPECT_EQ(call(bridge, "setNavConfig", R"({"title":"Inbox"})"), ok());
    EXPECT_TRUE(titles.empty()) << "the title is ignored unless the host follows the page's title";
    bool following = false;
    host.needObserveWebviewTitle = [&following] { return following; };
    // A second bridge is made once the host has the function, since the first was made without it.
    auto asking = make();
    EXPECT_EQ(call(asking, "setNavConfig", R"({"title":"Inbox"})"), ok());
    EXPECT_TRUE(titles.empty());
    // The host's value as it stands at the call, not as it was when the bridge was made.
    following = true;
    EXPECT_EQ(call(asking, "setNavConfig", R"({"title":"Inbox"})"), ok());
    // One title after three requests: those made while the host was not following were dropped,
    // not kept for later.
    EXPECT_EQ(titles, std::vector<std::string>{"Inbox"});
}

TEST_F(BaseWebScriptBridgeTest, OnCloseAnswersNullAndClosesTheWindow) {
    auto bridge = make();
    // A null answer differs from the ok object the other operations give, and `call` has already
    // checked that an answer arrived.
    EXPECT_TRUE(call(bridge, "onClose").isNull());
    EXPECT_EQ(closes, 1);
}

TEST(BaseWebScriptBridgeErrorTest, TheErrorTextIsTheCodeAndMessage) {
    // The quotes in the message are the point: unless they are escaped, the text would not parse
    // as JSON. Comparing the parsed value leaves spacing out of the test.
    const BaseWebScriptBridge::CustomError error{BaseWebScriptBridge::ErrorCode::invalidParams, "invalid \"params\""};
    auto parsed = JsonValue::parse(error.text());
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value(), JsonValue(JsonValue::Object{{"code", -1001}, {"msg", "invalid \"params\""}}));
}

} // namespace
