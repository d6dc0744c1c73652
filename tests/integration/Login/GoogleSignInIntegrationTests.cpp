/*
 * Runs the Google sign-in from the page's model through the browser and a loopback listener to
 * DevService, then checks the stored user, the window shown, the alerts and the tracked events.
 * The base fixture builds the delegate first, then the client, then the model, and takes them down
 * in reverse. Derived fixtures change one thing after that set-up: the browser command, or whether
 * events also go to the real analytics library. Timeouts run on the test loop's own clock, moved
 * by advance, while browser and network work is awaited in real time.
 */
#include "AppDelegate/AppDelegate.h"
#include "BuildSettings.h"
#include "Common/Common/Tracker/TrackerLog+Events.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/APIProvider.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/UserManager.h"
#include "DevService/AnalyticsEndpoints.h"
#include "DevService/DevServiceRouting.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Module/Login/Velkor/ViewModel/OAuthSignInClient.h"
#include "Module/Login/Velkor/ViewModel/VelkorLoginViewModel.h"
#include "Pindle/Core/NetworkManager.h"
#include "Pindle/Core/Pindle.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/linux/Workspace_linux.h"
#include "tests/AppDelegate/ShellFakes.h"
#include "tests/Common/Storage/LogCapture.h"
#include "tests/integration/Login/LoginIntegrationTest.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <rapidjson/document.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// True when something listens on the loopback port. The kernel completes the handshake from the
// listen backlog, so this works although the program's loop is not running to accept. A socket
// that could not be created also gives false.
bool accepts(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
}

// Whether this process still holds a listening socket on the port. A probe by connecting cannot tell: once the
// listener closes, a test running beside this one may be given the same port.
bool listensHere(int port) {
    // Works in two steps: collect the inodes of sockets listening on the port, system-wide, then
    // see whether one of this process's descriptors refers to such an inode.
    std::set<std::string> inodes;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    // The first line of the table holds the column titles.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        const auto colon = local.find(':');
        // State 0A is a listening socket. Connections that used the same port may linger in other
        // states and must not count.
        if (colon == std::string::npos || state != "0A")
            continue;
        // The local column is address and port in hexadecimal: in "0100007F:1F90" the part after
        // the colon is 1F90, port 8080.
        if (std::stoi(local.substr(colon + 1), nullptr, 16) == port)
            inodes.insert("socket:[" + inode + "]");
    }
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A descriptor can vanish between the listing and the read; with an error code that entry
        // is passed over instead of throwing.
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        // A socket's descriptor links to text such as "socket:[12345]", the form stored above, and
        // not to a real path.
        if (!error && inodes.contains(target.string()))
            return true;
    }
    return false;
}

// The Google page's model with the program's own sign-in client, request layer and browser opener (xdg-open with
// the stand-in browser) against DevService, under an application delegate whose windows are fakes.
class GoogleSignInAgainstDevService : public LoginIntegrationTest {
protected:
    void SetUp() override {
        LoginIntegrationTest::SetUp();
        ::setenv("BROWSER", VELKOR_SIGNIN_BROWSER, 1);
        // DevService is shared between tests, so a refusal set by an earlier one must not carry
        // over.
        sharedDevService().hook().identity().setDenies(false);

        // The factories have to be in place before the delegate is made from these services. Both
        // make fakes, whose type names and close counts the tests read.
        services.makeStartWindowController = [this](ProductLineType) {
            return std::make_shared<FakeWindowController>(app->addWindow("StartWindow"), "StartWindowController");
        };
        services.makeHomeWindowController = [this] {
            return std::make_shared<FakeWindowController>(app->addWindow("HomeWindow"), "HomeWindowController");
        };
        // The sign-in stores the user in the program's own record.
        services.userManager = &UserManager::shared();
        delegate = std::make_shared<AppDelegate>(app, services);
        AppDelegate::setShared(delegate);
        delegate->setupRootWindow(false);
        // Kept so that a test can tell whether the sign-in window was replaced and closed.
        signInWindow = delegate->windowController;

        client = std::make_shared<OAuthSignInClient>(
            OAuthSignInClient::Configuration{Environment::oauthIssuer(), Environment::oauthClientID()},
            APIProvider::shared().client(), workspace);
        VelkorLoginViewModel::Dependencies d;
        d.client = client;
        d.isNetworkReachable = [] { return true; };
        // Each event is recorded here, and passed on only when realAnalytics is set. The flag is
        // read per event, so a derived fixture can set it after this set-up.
        d.track = [this](const TrackProtocol& event) {
            events.emplace_back(event.eventName(), event.eventParams());
            if (realAnalytics)
                event.track();
        };
        model = VelkorLoginViewModel::make(d);
        model->presentingWindow = [this]() -> std::optional<SignInPresenter> {
            // Stands for bringing the window to the front; the count shows how often the sign-in
            // asked for it.
            return SignInPresenter{[this] { ++broughtForward; }};
        };
        model->showLoginFailedAlert = [this](const std::string& message) { alerts.push_back(message); };
    }
    void TearDown() override {
        model.reset();
        client.reset();
        AppDelegate::setShared(nullptr);
        delegate.reset();
        // Lets ten minutes pass on the test clock, longer than the five-minute sign-in wait, so
        // leftover timers run out while the fixture still exists.
        testLoop().advance(600);
        sharedDevService().hook().identity().setDenies(false);
        LoginIntegrationTest::TearDown();
    }

    void signInAndWait() {
        model->handleGoogleLogin();
        // Without this check, a login that never started would end the wait below at once and look
        // finished.
        ASSERT_TRUE(model->isLoading());
        ASSERT_TRUE(testLoop().runUntil([&] { return !model->isLoading(); }, std::chrono::seconds(20)));
        testLoop().drain();
    }
    std::vector<DevServiceRecordedRequest> requestsTo(const std::string& path) {
        std::vector<DevServiceRecordedRequest> found;
        for (const auto& request : sharedDevService().hook().requests())
            if (request.path == path)
                found.push_back(request);
        return found;
    }
    // Gives the first login_fail that carries an integer code, so events must be cleared between
    // attempts. Empty means either no failure or one without such a code.
    std::optional<std::int64_t> failureCode() const {
        for (const auto& [name, params] : events) {
            if (name != "login_fail")
                continue;
            auto code = params.find("error_code");
            if (code != params.end() && code->second.integer())
                return *code->second.integer();
        }
        return std::nullopt;
    }

    std::shared_ptr<FakeShellApplication> app = std::make_shared<FakeShellApplication>();
    std::shared_ptr<LinuxWorkspace> workspace = std::make_shared<LinuxWorkspace>();
    AppDelegateServices services;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<ShellWindowController> signInWindow;
    std::shared_ptr<OAuthSignInClient> client;
    std::shared_ptr<VelkorLoginViewModel> model;
    std::vector<std::pair<std::string, Pindle::AnyValue::Map>> events;
    std::vector<std::string> alerts;
    int broughtForward = 0;
    bool realAnalytics = false;
};

TEST_F(GoogleSignInAgainstDevService, TheDemoUserSignsInThroughTheBrowserAndTheHomeWindowReplacesTheSignIn) {
    // Made before the sign-in, so that the search for secrets at the end covers the whole attempt.
    LogCapture log;
    signInAndWait();
    // The message is evaluated only on failure, when the list has a first element.
    ASSERT_TRUE(alerts.empty()) << alerts.front();

    auto authorizations = requestsTo("/oauth/authorize");
    ASSERT_EQ(authorizations.size(), 1u);
    auto query = parseDevServiceQuery(authorizations[0].query);
    ASSERT_TRUE(query);
    EXPECT_EQ((*query)["response_type"], "code");
    EXPECT_EQ((*query)["code_challenge_method"], "S256");
    EXPECT_EQ((*query)["client_id"], BuildSettings::kOAuthClientID);
    EXPECT_EQ((*query)["scope"], "openid email profile");
    EXPECT_GE((*query)["state"].size(), 16u);
    EXPECT_GE((*query)["nonce"].size(), 16u);
    // An S256 challenge is a SHA-256 digest of 32 bytes, which is 43 characters in unpadded
    // base64url.
    EXPECT_EQ((*query)["code_challenge"].size(), 43u);
    const std::string redirect = (*query)["redirect_uri"];
    ASSERT_TRUE(redirect.starts_with("http://127.0.0.1:")) << redirect;
    // The prefix checked above is 17 characters long, so the rest begins with the port; stoi stops
    // at the first character that is not a digit.
    const int port = std::stoi(redirect.substr(17));
    EXPECT_FALSE(listensHere(port)) << "the listener closes after the callback";
    EXPECT_EQ(broughtForward, 1);

    auto logins = requestsTo("/api/v1/login/by_google_auth");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].method, "POST");
    rapidjson::Document body;
    body.Parse(logins[0].body.c_str());
    // The ID token must be the only field sent. Stopping here also keeps GetString from reading a
    // missing member.
    ASSERT_TRUE(body.IsObject() && body.MemberCount() == 1 && body.HasMember("id_token"));
    const std::string idToken = body["id_token"].GetString();
    // Header, payload and signature are joined by two dots.
    EXPECT_EQ(std::count(idToken.begin(), idToken.end(), '.'), 2) << "a JWT";

    auto& user = UserManager::shared();
    EXPECT_EQ(user.userID.get(), "10001");
    EXPECT_EQ(user.nickName.get(), "Demo User");
    EXPECT_EQ(user.email.get(), "demo@example.com");
    EXPECT_TRUE(user.token.get());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().first, "login_success");
    EXPECT_NE(delegate->windowController, signInWindow);
    EXPECT_EQ(delegate->windowController->typeName(), "HomeWindowController");
    // The cast is sound because the start window's factory above makes this type. The old window
    // must be closed exactly once.
    EXPECT_EQ(std::static_pointer_cast<FakeWindowController>(signInWindow)->closed, 1);

    // Nothing secret in any line, at any level.
    for (const auto& secret : {idToken, (*query)["state"], *user.token.get()})
        EXPECT_TRUE(log.matching(secret).empty());
}

TEST_F(GoogleSignInAgainstDevService, ADeniedSignInIsACancelWithoutAlert) {
    sharedDevService().hook().identity().setDenies(true);
    signInAndWait();
    // The denial is still tracked as a failure, with code -5, but no alert appears and no login
    // request is sent.
    EXPECT_EQ(failureCode(), -5);
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(requestsTo("/api/v1/login/by_google_auth").empty());
    EXPECT_FALSE(UserManager::shared().token.get());
    EXPECT_EQ(delegate->windowController, signInWindow);
}

TEST_F(GoogleSignInAgainstDevService, TheServicesRefusalShowsItsMessage) {
    struct Case {
        int serviceCode;
        std::int64_t reported;
    };
    // The tracked code differs from the service's: 1001 is reported as 1 and 1120 as 8. The alert
    // shows the service's message in both cases.
    for (const Case c : {Case{1001, 1}, Case{1120, 8}}) {
        SCOPED_TRACE(c.serviceCode);
        // failureCode returns the first failure, so without this the second case would read the 1
        // of the first.
        events.clear();
        alerts.clear();
        DevServiceFault fault;
        fault.kind = DevServiceFault::Kind::reply;
        fault.path = "/api/v1/login/by_google_auth";
        fault.body = R"({"code":)" + std::to_string(c.serviceCode) + R"(,"msg":"Refused by the service"})";
        // One use only: each case's login meets its own reply, and nothing is left for the next.
        fault.times = 1;
        sharedDevService().hook().addFault(fault);
        signInAndWait();
        EXPECT_EQ(failureCode(), c.reported);
        EXPECT_THAT(alerts, testing::ElementsAre("Refused by the service"));
        EXPECT_FALSE(UserManager::shared().token.get());
    }
}

// With a browser that never answers.
class GoogleSignInWithoutAnswer : public GoogleSignInAgainstDevService {
protected:
    void SetUp() override {
        GoogleSignInAgainstDevService::SetUp();
        ::setenv("BROWSER", "true", 1);
    }
    void TearDown() override {
        ::setenv("BROWSER", VELKOR_SIGNIN_BROWSER, 1);
        GoogleSignInAgainstDevService::TearDown();
    }
    // Starts a sign-in and returns once the listener has its port. If that never happens the
    // expectation fails and the result is 0.
    int waitingPort() {
        model->handleGoogleLogin();
        EXPECT_TRUE(testLoop().runUntil([&] { return client->listeningPort().has_value(); }));
        return client->listeningPort().value_or(0);
    }
};

TEST_F(GoogleSignInWithoutAnswer, TheWaitEndsAfterFiveMinutesWithAnAlert) {
    const int port = waitingPort();
    ASSERT_TRUE(accepts(port));
    // Shows that the check finds the open listener, which gives its negative answer at the end a
    // meaning.
    ASSERT_TRUE(listensHere(port));
    // 299 seconds are still within the wait; one more makes 300, the full five minutes.
    testLoop().advance(299);
    EXPECT_TRUE(model->isLoading());
    testLoop().advance(1);
    testLoop().drain();
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(failureCode(), GoogleSignInError::timedOut);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(listensHere(port));
}

TEST_F(GoogleSignInWithoutAnswer, APageThatGoesAwayClosesTheListenerSilently) {
    const int port = waitingPort();
    // The fixture still holds the client, so the listener must close because the model went, not
    // because the client did.
    model.reset();
    EXPECT_FALSE(listensHere(port));
    // Goes well past the five-minute limit: a timer left running would now track a failure or show
    // an alert.
    testLoop().advance(600);
    EXPECT_FALSE(failureCode());
    EXPECT_TRUE(alerts.empty());
}

// The same with the analytics library set up as the program does, pointed at DevService's analytics service.
class GoogleSignInAnalytics : public GoogleSignInAgainstDevService {
protected:
    void SetUp() override {
        GoogleSignInAgainstDevService::SetUp();
        realAnalytics = true;
        Pindle::Pindle::turnOffExceptionHandler();
        // The library's state belongs to the process, so each test starts it afresh and TearDown
        // resets it again.
        Pindle::Pindle::resetForTesting();
        Pindle::NetworkManagerBase::setTransport(nullptr);
        Pindle::Pindle::setup(BuildSettings::kAnalyticsAppKey, false, 4, false);
        // Comes after setup and before the configuration is requested, so that request already
        // goes to DevService.
        Pindle::Pindle::debugUpdate(BuildSettings::kAnalyticsAppKey, sharedDevService().address());
        // Runs on every pass until the configuration is there. exchange returns the old flag: the
        // first pass finds false and sends the request, later ones find true and only wait, so
        // requests do not pile up.
        ASSERT_TRUE(testLoop().runUntil([] {
            if (!Pindle::Pindle::projectConfig() && !Pindle::Pindle::status().isRequestingProjectConfig.exchange(true))
                Pindle::NetworkManager::getConfig(false, BuildSettings::kAnalyticsAppKey,
                                                  Pindle::Pindle::handleProjectConfig);
            return Pindle::Pindle::projectConfig() != nullptr;
        }));
    }
    void TearDown() override {
        // Three turns through the request queue give work that queues further work a chance to
        // finish before the reset.
        for (int i = 0; i < 3; ++i)
            Pindle::NetworkManager::requestQueue().sync([] {});
        Pindle::Pindle::resetForTesting();
        GoogleSignInAgainstDevService::TearDown();
    }
    // The analytics events DevService received, by name, with their "login_type".
    static std::vector<std::pair<std::string, std::string>> uploaded() {
        std::vector<std::pair<std::string, std::string>> found;
        for (const auto& body :
             DevServiceAnalytics::received(sharedDevService().hook(), DevServiceAnalytics::kUploadPath)) {
            auto events = JsonValue::parse(body);
            if (!events.ok() || !events->array())
                continue;
            for (const auto& event : *events->array()) {
                // An event without a login_type is still listed, with an empty second part, so it
                // can be counted by name.
                const JsonValue* name = event.member("event");
                const JsonValue* type = event.member("login_type");
                if (name && name->string())
                    found.emplace_back(*name->string(), type && type->string() ? *type->string() : "");
            }
        }
        return found;
    }
};

TEST_F(GoogleSignInAnalytics, TheSuccessReachesTheAnalyticsService) {
    signInAndWait();
    ASSERT_TRUE(UserManager::shared().token.get());
    const std::pair<std::string, std::string> success{"login_success", "google"};
    EXPECT_TRUE(testLoop().runUntil(
        [&] {
            // Moves the test clock three seconds per pass for uploads that wait on a timer, then
            // lets the request queue run before looking at what arrived.
            testLoop().advance(3);
            Pindle::NetworkManager::requestQueue().sync([] {});
            const auto events = uploaded();
            return std::find(events.begin(), events.end(), success) != events.end();
        },
        std::chrono::seconds(20)));
    const auto events = uploaded();
    // One press of the button must reach the service as one click, however many uploads were made.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.first == "login_click"; }), 1);
}

} // namespace
