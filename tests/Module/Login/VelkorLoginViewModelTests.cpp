/*
 * Tests the Google sign-in view model without any widget. A click enters through
 * handleGoogleLogin(), asks the held client for a token, passes that to the service promise, and
 * ends in the user store or in a reported failure. The fixture puts lambdas behind the model's
 * dependencies and callbacks and records their calls for the tests to compare. Both waiting steps
 * are finished by hand and in order: client->answer() first, then service->fulfill() or reject(),
 * then drain() to run what was queued.
 */
#include "Common/Common/Tracker/TrackerLog+Events.h"
#include "Common/Storage/Network/APIError.h"
#include "Module/Login/Velkor/ViewModel/VelkorLoginViewModel.h"
#include "Resources/Localizable.h"
#include "tests/Common/Storage/LogCapture.h"
#include "tests/Module/Login/FakeSignInClient.h"
#include "tests/Module/Login/LoginTestFixture.h"

#include <gmock/gmock.h>

namespace {

// Holds the name and parameters by value, so they remain after the event passed to track is gone.
struct TrackedEvent {
    std::string name;
    Pindle::AnyValue::Map params;
};

// Every optional field the tests look at is filled in; a test that needs a barer reply resets
// fields on its own copy.
LoginResponse reply() {
    LoginResponse r;
    r.userId = "10001";
    r.nickname = "Demo User";
    r.token = "service-token";
    r.memberExpiredAt = 1798761600;
    r.email = "demo@example.com";
    r.givenName = "Demo";
    r.familyName = "User";
    return r;
}

class GoogleSignInModel : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        VelkorLoginViewModel::Dependencies d;
        d.client = client;
        d.isNetworkReachable = [this] { return reachable; };
        d.track = [this](const TrackProtocol& event) { events.push_back({event.eventName(), event.eventParams()}); };
        d.googleSignInAuth = [this](const std::string& token) {
            tokensSent.push_back(token);
            // The model waits on the promise while the test keeps its resolver. Each new token
            // replaces the resolver, so service belongs to the latest attempt that got this far.
            auto pending = Promise<LoginResponse>::pending();
            service = pending.second;
            return pending.first;
        };
        d.setupRootWindow = [this](bool show) { rootWindowCalls.push_back(show); };
        d.setCrashReporterUser = [this](const std::string& id) { crashUser = id; };
        model = VelkorLoginViewModel::make(d);
        model->showToast = [this](const std::string& text) { toasts.push_back(text); };
        model->presentingWindow = [this]() -> std::optional<SignInPresenter> {
            // Read on each call, so a test can take the window away between two attempts on the
            // same model.
            if (!hasWindow)
                return std::nullopt;
            return SignInPresenter{[this] { ++broughtForward; }};
        };
        model->showLoginFailedAlert = [this](const std::string& message) { alerts.push_back(message); };
        model->onLoadingChanged = [this](bool loading) { loadingChanges.push_back(loading); };
    }

    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events)
            names.push_back(e.name);
        return names;
    }
    // Searches from the end, so the latest failure wins. The pointer leads into events and is no
    // longer valid after the next push_back or clear().
    const TrackedEvent* lastFailure() const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == "login_fail")
                return &*it;
        return nullptr;
    }
    // A missing key or a value of another type gives -999999, which no case expects, so the
    // comparison fails with a readable number instead of reading an empty optional.
    static std::int64_t integer(const Pindle::AnyValue::Map& params, const std::string& key) {
        auto found = params.find(key);
        return found != params.end() && found->second.integer() ? *found->second.integer() : -999999;
    }
    static std::string text(const Pindle::AnyValue::Map& params, const std::string& key) {
        auto found = params.find(key);
        return found != params.end() && found->second.text() ? *found->second.text() : "<none>";
    }

    std::shared_ptr<FakeSignInClient> client = std::make_shared<FakeSignInClient>();
    std::shared_ptr<VelkorLoginViewModel> model;
    // Empty until googleSignInAuth has run, so client->answer() with a usable token must come
    // before service is dereferenced.
    std::optional<Resolver<LoginResponse>> service;
    bool reachable = true;
    bool hasWindow = true;
    int broughtForward = 0;
    std::vector<TrackedEvent> events;
    std::vector<std::string> toasts;
    std::vector<std::string> alerts;
    std::vector<std::string> tokensSent;
    std::vector<bool> rootWindowCalls;
    std::vector<bool> loadingChanges;
    std::optional<std::string> crashUser;
};

TEST_F(GoogleSignInModel, AClickWhileOfflineOnlyReportsTheClickAndShowsTheNoNetworkToast) {
    reachable = false;
    model->handleGoogleLogin();
    testLoop().drain();

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "login_click");
    EXPECT_EQ(text(events[0].params, "item_type"), "button");
    EXPECT_EQ(text(events[0].params, "item_name"), "google_login");
    EXPECT_THAT(toasts, testing::ElementsAre(Localizable::Error::networkNotAvailable()));
    EXPECT_FALSE(model->isLoading());
    // The empty list shows that loading was not switched on and off again in between, which
    // isLoading() alone would miss.
    EXPECT_TRUE(loadingChanges.empty());
    EXPECT_EQ(client->signIns, 0);
    EXPECT_FALSE(model->loginStartTime);
}

TEST_F(GoogleSignInModel, ASuccessfulSignInStoresTheUserAndReplacesTheSignInWindow) {
    // An old number is planted so that the nullopt found below proves it was cleared, not merely
    // never set.
    UserManager::shared().phoneNumber.set("138******00");
    model->handleGoogleLogin();
    EXPECT_TRUE(model->isLoading());
    client->answer("id-token-1", std::nullopt);
    EXPECT_EQ(broughtForward, 0) << "the client brings the window forward, not the model";
    // Has to hold before the next step, because without a sent token there is no resolver to
    // fulfil.
    ASSERT_THAT(tokensSent, testing::ElementsAre("id-token-1"));
    service->fulfill(reply());
    testLoop().drain();

    auto& user = UserManager::shared();
    EXPECT_EQ(user.userID.get(), "10001");
    EXPECT_EQ(user.token.get(), "service-token");
    EXPECT_EQ(user.nickName.get(), "Demo User");
    EXPECT_EQ(user.phoneNumber.get(), std::nullopt) << "no phone number was entered in this run";
    EXPECT_EQ(user.memberExpiredAt.get(), 1798761600);
    EXPECT_EQ(user.email.get(), "demo@example.com");
    EXPECT_EQ(user.givenName.get(), "Demo");
    EXPECT_EQ(user.familyName.get(), "User");
    EXPECT_EQ(crashUser, "10001");
    EXPECT_THAT(eventNames(), testing::ElementsAre("login_click", "login_success"));
    EXPECT_EQ(text(events[1].params, "login_type"), "google");
    EXPECT_THAT(rootWindowCalls, testing::ElementsAre(true));
    // The exact pair shows that loading goes on once and off once, with no flicker between the
    // client step and the service step.
    EXPECT_THAT(loadingChanges, testing::ElementsAre(true, false));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(GoogleSignInModel, AReplyWithoutNamesClearsTheEarlierOnes) {
    auto& user = UserManager::shared();
    // The same id as in the reply, so the old names have to go even when the same user signs in
    // again.
    user.userID.set("10001");
    user.email.set("old@example.com");
    user.givenName.set("Old");
    user.familyName.set("Name");
    model->handleGoogleLogin();
    client->answer("id-token", std::nullopt);
    // The absent fields must be written as nullopt. If the model skipped them, "Old" and "Name"
    // would survive the sign-in.
    LoginResponse bare = reply();
    bare.email.reset();
    bare.givenName.reset();
    bare.familyName.reset();
    service->fulfill(bare);
    testLoop().drain();
    EXPECT_EQ(user.email.get(), std::nullopt);
    EXPECT_EQ(user.givenName.get(), std::nullopt);
    EXPECT_EQ(user.familyName.get(), std::nullopt);
}

// Every failure: the code and text reported, and whether the alert shows. Nothing is stored, the page stays.
TEST_F(GoogleSignInModel, FailuresReportTheirCodeAndShowTheAlertUnlessCancelled) {
    struct Case {
        std::string name;
        bool window;
        std::optional<std::string> token;
        std::optional<Error> clientError;
        std::optional<Error> serviceError;
        int code;
        // nullopt means no alert may show. An empty string means one must show, with its wording
        // checked only against the reported error_message; any other text must also match exactly.
        std::optional<std::string> alert;
    };
    const Error cancelled = GoogleSignInError::make(GoogleSignInError::canceled, "cancelled");
    const Error unavailable = GoogleSignInError::make(GoogleSignInError::providerUnavailable, "provider down");
    const Error refused = APIError::make(1001, "The Google sign-in could not be verified")->toError();
    const Error expired = APIError::make(1120, "Please sign in again")->toError();
    const Error unknown = APIError::make(4242, "Something else")->toError();
    const Error transport = Error("HTTPClientError", 7, "could not connect");
    // The reported code is not always the error's own: service codes 1001 and 1120 are reported as
    // 1 and 8, and the unknown 4242 as 0, while the transport error keeps its 7. An empty token
    // counts as no token, so both rows expect the same code.
    const std::vector<Case> cases = {
        {"cancelled", true, std::nullopt, cancelled, std::nullopt, -5, std::nullopt},
        {"client failure", true, std::nullopt, unavailable, std::nullopt, -4, "provider down"},
        {"no token", true, std::nullopt, std::nullopt, std::nullopt, -2581, ""},
        {"empty token", true, "", std::nullopt, std::nullopt, -2581, ""},
        {"no window", false, std::nullopt, std::nullopt, std::nullopt, -1, ""},
        {"token refused", true, "t", std::nullopt, refused, 1, "The Google sign-in could not be verified"},
        {"invalid token code", true, "t", std::nullopt, expired, 8, "Please sign in again"},
        {"unknown service code", true, "t", std::nullopt, unknown, 0, "Something else"},
        {"transport", true, "t", std::nullopt, transport, 7, "could not connect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so what the previous one recorded has to go before anything
        // is counted.
        events.clear();
        alerts.clear();
        hasWindow = c.window;
        // signIns keeps counting across the cases. Four attempts come before "no window", so that
        // case starts at 4 and must still find 4.
        const int signInsBefore = client->signIns;
        model->handleGoogleLogin();
        if (c.window) {
            ASSERT_EQ(client->signIns, signInsBefore + 1);
            client->answer(c.token, c.clientError);
        } else {
            EXPECT_EQ(client->signIns, signInsBefore);
        }
        // The token just answered has put a fresh resolver in place, so this rejects the current
        // case's promise and not an earlier one.
        if (c.serviceError)
            service->reject(*c.serviceError);
        testLoop().drain();

        EXPECT_FALSE(model->isLoading());
        // One event is the click and the other the failure; a failure reported twice would make
        // three.
        ASSERT_EQ(events.size(), 2u);
        const TrackedEvent* failure = lastFailure();
        ASSERT_TRUE(failure);
        EXPECT_EQ(integer(failure->params, "error_code"), c.code);
        EXPECT_EQ(text(failure->params, "login_type"), "google");
        EXPECT_EQ(text(failure->params, "error_platform"), "google");
        if (!c.alert) {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0], text(failure->params, "error_message"));
            if (!c.alert->empty()) {
                EXPECT_EQ(alerts[0], *c.alert);
            }
        }
        EXPECT_EQ(UserManager::shared().token.get(), std::nullopt);
        // This list is not cleared between cases, so the check covers all the cases run so far.
        EXPECT_TRUE(rootWindowCalls.empty());
    }
}

TEST_F(GoogleSignInModel, APageThatGoesAwayEndsItsAttemptSilently) {
    model->handleGoogleLogin();
    // A copy is kept so that the client's answer can still be played after the model has gone.
    auto completion = client->pending;
    ASSERT_TRUE(completion);
    // This has to end the model although the copied callback still exists, so the callback must
    // not keep it alive.
    model.reset();
    EXPECT_EQ(client->cancels, 1);
    completion("late-token", std::nullopt);
    testLoop().drain();
    // Neither a success nor a failure is reported for the late answer, and its token does not go
    // on to the service.
    EXPECT_THAT(eventNames(), testing::ElementsAre("login_click"));
    EXPECT_TRUE(tokensSent.empty());
}

TEST_F(GoogleSignInModel, TheTokenNeverReachesTheLogAtAnyLevel) {
    // Capturing starts before the click, so the lines of the whole attempt are covered.
    LogCapture log;
    model->handleGoogleLogin();
    client->answer("secret-id-token-xyz", std::nullopt);
    service->fulfill(reply());
    testLoop().drain();
    // Without this check an empty log would let the two searches below pass while proving nothing.
    EXPECT_FALSE(log.matching("[Google登录]").empty()) << "the debug lines are written at all";
    EXPECT_TRUE(log.matching("secret-id-token-xyz").empty());
    EXPECT_TRUE(log.matching("service-token").empty());
}

TEST_F(GoogleSignInModel, ThePageLoadIsReported) {
    // Called by hand, as there is no controller here to do it.
    model->pageDidLoad();
    EXPECT_THAT(eventNames(), testing::ElementsAre("login_show"));
}

} // namespace
