/*
 * Checks signing out from the shared login manager down to the windows the application delegate
 * swaps. SetUp fills in a signed-in user with one entry in each history and opens a fake home
 * window. The journal then records window creation and the logout notification in the order they
 * happen. Each test starts a sign-out in its own way and ends in expectSignedOut(), which compares
 * the user record, the histories and the windows with what SetUp stored.
 */
#include "Common/Helper/NotificationNames.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "tests/AppDelegate/ShellTestFixture.h"

#include <gmock/gmock.h>

namespace {

// Sign-out through the application delegate over fake windows.
class Logout : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        LoginManager::resetSharedForTesting();
        // The sign-in pages sign out through the program's own records.
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        // The delegate and the login manager must work on the same records, or a sign-out would
        // clear one set while the test looks at another. The services are therefore filled in
        // before make().
        services.userManager = &UserManager::shared();
        services.keyValueStorage = &KeyValueStorageManager::shared();
        services.makeHomeWindowController = [this] {
            journal.push_back("makeHomeWindow");
            auto controller = std::make_shared<FakeWindowController>(app->addWindow("HomeWindow"), "HomeWindow");
            controller->home = true;
            // Keeps the controller so that tests can tell whether the delegate still holds this
            // very window and how often it was closed.
            home = controller;
            return controller;
        };
        make();
        AppDelegate::setShared(delegate);

        auto& user = UserManager::shared();
        user.userID.set("10001");
        user.token.set("service-token");
        user.nickName.set("Demo User");
        user.email.set("demo@example.com");
        user.phoneNumber.set("138******00");
        user.givenName.set("Demo");
        user.familyName.set("User");
        user.memberExpiredAt.set(1798761600);
        auto& manager = LoginManager::shared();
        manager.phoneNumber = "13800000000";
        // One save per history gives exactly the one entry each that expectSignedOut() looks for
        // afterwards.
        manager.saveHistoryPhoneNumber();
        manager.email = "demo@example.com";
        manager.saveHistoryEmail();

        delegate->setupRootWindow(false);
        // The tests read home without a null check, so SetUp stops here unless the delegate opened
        // the home window for the stored user.
        ASSERT_EQ(delegate->windowController, home);
        // The token holds the subscription, and TearDown drops it first so that no later
        // notification reaches the journal through this fixture.
        observation = std::make_unique<NotificationToken>(NotificationCenter::defaultCenter().observe(
            NotificationName::didLogOutNotification, nullptr, nullptr,
            [this](const Notification&) { journal.push_back("didLogOut"); }));
    }
    void TearDown() override {
        observation.reset();
        AppDelegate::setShared(nullptr);
        LoginManager::resetSharedForTesting();
        ShellTest::TearDown();
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
    }

    void expectSignedOut() {
        auto& user = UserManager::shared();
        EXPECT_FALSE(user.userID.get());
        EXPECT_FALSE(user.token.get());
        EXPECT_FALSE(user.nickName.get());
        EXPECT_FALSE(user.email.get());
        EXPECT_FALSE(user.phoneNumber.get());
        EXPECT_FALSE(user.givenName.get());
        EXPECT_FALSE(user.familyName.get());
        EXPECT_EQ(user.memberExpiredAt.get(), 1798761600) << "the membership expiry is not the sign-out's";
        EXPECT_EQ(LoginManager::shared().historyPhoneNumber.get().size(), 1u);
        EXPECT_EQ(LoginManager::shared().historyEmail.get().size(), 1u);
        // This ends only the helper, not the calling test, but it keeps the two checks below from
        // running against the old window.
        ASSERT_NE(delegate->windowController, home);
        EXPECT_EQ(delegate->windowController->typeName(), "StartWindowController");
        EXPECT_EQ(home->closed, 1);
    }

    std::shared_ptr<FakeWindowController> home;
    std::unique_ptr<NotificationToken> observation;
};

TEST_F(Logout, ClearsTheUserKeepsTheHistoriesAndShowsTheSignInWindowBeforeTheNotification) {
    // Drops the entries SetUp left, among them makeHomeWindow, so the exact comparison sees the
    // sign-out alone.
    journal.clear();
    LoginManager::shared().logout();
    expectSignedOut();
    EXPECT_THAT(journal, testing::ElementsAre("makeStartWindow", "didLogOut"));
    EXPECT_EQ(home->homeStreamerDisconnects, 0) << "logout alone leaves the connection to its caller";
}

TEST_F(Logout, WithAWindowStillOpenTheNotificationComesFirstAndTheSignInWindowWithinThreeSeconds) {
    // A visible window that refuses to close holds back the sign-in window, while the notification
    // goes out without waiting for it.
    auto* stubborn = app->addWindow("StubbornWindow");
    stubborn->visible = true;
    stubborn->refusesToClose = true;
    journal.clear();
    LoginManager::shared().logout();
    EXPECT_THAT(journal, testing::ElementsAre("didLogOut"));
    // Goes just past the three seconds, so a sign-in window due exactly at the limit has been
    // made.
    testLoop().advance(3.05);
    expectSignedOut();
    EXPECT_THAT(journal, testing::ElementsAre("didLogOut", "makeStartWindow"));
}

TEST_F(Logout, TheServicesRefusalOfTheTokenEndsTheHomeConnectionThenSignsOut) {
    // The user manager learns only through this handler what to do about a refused token. Here the
    // handler also ends the home connection, which a plain logout leaves alone.
    LoginManager::installRefusedTokenSignOut();
    journal.clear();
    UserManager::shared().signOutForRefusedToken();
    EXPECT_EQ(home->homeStreamerDisconnects, 1);
    expectSignedOut();
    // The handler is taken out again so that it does not outlast this test.
    UserManager::shared().setRefusedTokenHandler(nullptr);
}

} // namespace
