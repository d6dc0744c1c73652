// The service refusing the stored token while the home window's own room is still being created: the program's
// home window and refused-token sign-out, assembled through its wiring against DevService and the engine double.
// The sign-out must leave no room of the home window alive and none of its timers running, even when the
// create-room answer arrives after it.
#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/QtShellApplication.h"
#include "AppDelegate/SplitHomeProgramWiring.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/AutoManagedWindowController.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionViewModel.h"
#include "Module/SpiltHome/Window/SplitHomeShellWindowController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "tests/Bridge/FakeEngine/FakeEngine.h"
#include "tests/integration/APITestSupport.h"

#include <QApplication>
#include <set>

namespace {

constexpr char kCreateRoom[] = "/api/v1/room/create";

class RefusedTokenSignOut : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        FakeEngine::shared().reset();
        Paths::setRootForTesting(scratch.path());
        Keychain::setShared(keychain);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        UserManager::shared().token.set("demo-token");
        UserManager::shared().userID.set("10001");
        // The request layer's user as the program binds it: the stored user, and the stored user's sign-out when
        // the service refuses the token.
        APIUserSession::install({.token = [] { return UserManager::shared().token.get(); },
                                 .userID = [] { return UserManager::shared().userID.get(); },
                                 .selectedLanguage = [] { return std::string("English"); },
                                 .signOutEverywhere = [] { UserManager::shared().signOutForRefusedToken(); }});

        AppDelegateServices services;
        services.userManager = &UserManager::shared();
        SplitHomeProgramWiring::installServices(services);
        shell = std::make_shared<QtShellApplication>();
        delegate = std::make_shared<AppDelegate>(shell, std::move(services));
        AppDelegate::setShared(delegate);
        shell->setDelegate(delegate);
        AutoManagedWindowController::setRegistry(shell.get());
        LoginManager::installRefusedTokenSignOut();
        SplitHomeProgramWiring::connect(delegate);
    }
    void TearDown() override {
        sharedDevService().hook().releaseDelayed();
        if (delegate)
            delegate->closeAllUserWindows({});
        AutoManagedWindowController::setRegistry(nullptr);
        AppDelegate::setShared(nullptr);
        delegate.reset();
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testLoop().drain();
        UserManager::shared().setRefusedTokenHandler(nullptr);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        Keychain::setShared(nullptr);
        Paths::setRootForTesting({});
        FakeEngine::shared().reset();
        sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
            if (std::ranges::find(account.tokens, "demo-token") == account.tokens.end())
                account.tokens.push_back("demo-token");
        });
        APIIntegrationTest::TearDown();
    }

    static bool waitFor(const std::function<bool()>& predicate) {
        return testLoop().runUntil(
            [&] {
                QApplication::processEvents();
                return predicate();
            },
            std::chrono::seconds(20));
    }
    static size_t createRoomRequests() {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.path == kCreateRoom ? 1 : 0;
        return count;
    }
    static bool timersRunning(const std::weak_ptr<SpiltHomeConnectionViewModel>& connection) {
        const auto alive = connection.lock();
        return alive && (alive->isRecording() || alive->isCountingDown());
    }
    // Rooms the engine created and nothing destroyed.
    static std::set<uint32_t> liveRooms() {
        std::set<uint32_t> live;
        for (const auto& call : FakeEngine::shared().calls()) {
            if (call.name == "createRoom")
                live.insert(call.handle);
            else if (call.name == "destroyRoom")
                live.erase(call.handle);
        }
        return live;
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<QtShellApplication> shell;
    std::shared_ptr<AppDelegate> delegate;
};

TEST_F(RefusedTokenSignOut, EndsTheHomeConnectionAndARoomAnsweredAfterwardsDoesNotStay) {
    // The home window's first room request is held by the service until the sign-out is over.
    sharedDevService().hook().addFault({.kind = DevServiceFault::Kind::delay, .path = kCreateRoom, .seconds = 60});
    delegate->setupRootWindow(true);
    auto* home = dynamic_cast<SplitHomeShellWindowController*>(delegate->windowController.get());
    ASSERT_TRUE(home && home->home());
    const std::weak_ptr<SpiltHomeConnectionViewModel> connection = home->home()->contentVC()->homeConnectViewModel();
    ASSERT_FALSE(connection.expired());
    ASSERT_TRUE(waitFor([] { return sharedDevService().hook().heldRequests() == 1; }));
    ASSERT_TRUE(connection.lock()->isRecording());

    // The service no longer takes the token: the next request's 1120 answer signs out.
    sharedDevService().hook().revokeToken("demo-token");
    auto refused = makeAPIRequest<DataResponse<DevicesResponse>>(API::getDeviceList());
    ASSERT_TRUE(waitFor([&] { return !refused.isPending(); }));
    ASSERT_TRUE(waitFor([&] { return delegate->windowController->typeName() == "StartWindowController"; }));
    EXPECT_FALSE(UserManager::shared().token.get());
    // Still alive here: a connection already gone would pass the timer check without showing anything.
    ASSERT_FALSE(connection.expired());
    EXPECT_FALSE(timersRunning(connection));

    // The room request held until now is answered as it would have been before the refusal.
    sharedDevService().hook().updateAccount([](DevServiceAccount& account) { account.tokens.push_back("demo-token"); });
    sharedDevService().hook().releaseDelayed();
    // The connection outlives its window (a connection gone with it could make no room at all).
    ASSERT_TRUE(waitFor([&] { return connection.expired() || FakeEngine::shared().count("createRoom") == 1; }));
    testLoop().drain();
    EXPECT_TRUE(liveRooms().empty());

    // Long after, nothing has asked for another room or brought one back.
    for (int second = 0; second < 90; ++second) {
        testLoop().advance(1);
        QApplication::processEvents();
    }
    EXPECT_EQ(createRoomRequests(), 1u);
    EXPECT_TRUE(liveRooms().empty());
    EXPECT_FALSE(timersRunning(connection));
}

} // namespace
