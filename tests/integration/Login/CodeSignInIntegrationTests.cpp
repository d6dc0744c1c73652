/*
 * Signs in by phone and by email with verification codes through the shared login manager, and
 * checks the returned results, the stored user and history, and the events that reach DevService.
 * SetUp fixes a device ID, sets the event library up if no earlier test did, and clears the
 * recorded requests before the test makes its own. Events come back by a separate path: the
 * library uploads them in batches, DevService's hook records the bodies, and the helpers parse
 * them into names and wait until enough have arrived.
 */
#include "Common/Common/DeviceInfo.h"
#include "Common/Common/StatisticsEvent/MorvithSignPlugin.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/UserManager.h"
#include "DevService/AnalyticsEndpoints.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "MorvithSDK/Morvith.h"
#include "MorvithSDK/MorvithConfig.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "tests/integration/Login/LoginIntegrationTest.h"

#include <gmock/gmock.h>

namespace {

// The login manager's real requests against DevService, with the event library set up as the program does, so
// the attempt's events are read where they arrive.
class CodeSignInAgainstDevService : public LoginIntegrationTest {
protected:
    void SetUp() override {
        LoginIntegrationTest::SetUp();
        DeviceInfo::setDeviceID("dev-mac-test");
        setUpEventLibraryOnce();
        sharedDevService().hook().clearRequests();
    }
    // The library is one shared object for the whole process, so the first test's configuration
    // serves all later ones.
    static void setUpEventLibraryOnce() {
        static bool done = false;
        if (done)
            return;
        done = true;
        // Static, so the folder lasts as long as the set-up that points into it, not just for the
        // test that made it.
        static ScratchFolder folder;
        auto config = std::make_shared<Morvith::MorvithConfig>();
        config->setGetRequestHeader([] { return std::optional(API::headers()); });
        config->setVantorURL(Environment::baseURL());
        config->setPath(std::string(DevServiceAnalytics::kBatchPath));
        config->setRequestPlugins({std::make_shared<MorvithSignPlugin>()});
        Morvith::Morvith::shared().setup(config, {nullptr, folder / "StoredLogs.plist", false});
    }
    // Each body is a JSON array of events, so one request can yield several names. Bodies that are
    // not arrays and events without a string name are skipped, and show up as a count that is too
    // low.
    static std::vector<std::string> arrivedEvents() {
        std::vector<std::string> names;
        for (const auto& body :
             DevServiceAnalytics::received(sharedDevService().hook(), DevServiceAnalytics::kBatchPath)) {
            auto batch = JsonValue::parse(body);
            if (!batch.ok() || !batch->array())
                continue;
            for (const auto& event : *batch->array())
                if (const auto* name = event.member("event"); name && name->string())
                    names.push_back(*name->string());
        }
        return names;
    }
    // The events at DevService once `expected` of them arrived (batches travel in parallel, in any order).
    static std::vector<std::string> receivedEvents(size_t expected) {
        // Every pass flushes again, for events logged since the last one, and rereads all names
        // instead of appending, so none is counted twice. On a timeout the expectation fails and
        // the names so far are still returned.
        std::vector<std::string> names;
        EXPECT_TRUE(testLoop().runUntil([&] {
            Morvith::flush();
            names = arrivedEvents();
            return names.size() >= expected;
        }));
        return names;
    }
    static size_t count(const std::vector<std::string>& names, const std::string& name) {
        return size_t(std::count(names.begin(), names.end(), name));
    }
};

TEST_F(CodeSignInAgainstDevService, TwoCodeRequestsAndAGoodLoginAreOneAttempt) {
    auto& manager = LoginManager::shared();
    manager.phoneNumber = "13800000000";
    // Index 0 of a result is success; index 1 holds the error.
    EXPECT_EQ(await(manager.getVerifyCode()).index(), 0u);
    EXPECT_EQ(await(manager.getVerifyCode()).index(), 0u);
    EXPECT_EQ(await(manager.login("123456")).index(), 0u);

    // One login_event, two requests, two request successes, one login_success and one
    // verify_code_correct make 7.
    const auto events = receivedEvents(7);
    EXPECT_EQ(count(events, "login_event"), 1u);
    EXPECT_EQ(count(events, "get_verify_code"), 2u);
    EXPECT_EQ(count(events, "get_verify_code_success"), 2u);
    EXPECT_EQ(count(events, "login_success"), 1u);
    EXPECT_EQ(count(events, "verify_code_correct"), 1u);

    auto& user = UserManager::shared();
    EXPECT_EQ(user.userID.get(), "10001");
    // The user record holds the masked number, while the history below keeps the number as it was
    // entered.
    EXPECT_EQ(user.phoneNumber.get(), "138******00");
    EXPECT_TRUE(user.token.get());
    ASSERT_EQ(manager.historyPhoneNumber.get().size(), 1u);
    EXPECT_EQ(manager.historyPhoneNumber.get()[0].phoneNumber, "13800000000");
    EXPECT_TRUE(manager.shouldPushLoginEvent);
}

TEST_F(CodeSignInAgainstDevService, AWrongCodeEndsTheAttemptAndTheNextRequestOpensANewOne) {
    auto& manager = LoginManager::shared();
    manager.email = "demo@example.com";
    EXPECT_EQ(await(manager.getEmailVerifyCode()).index(), 0u);
    auto wrong = await(manager.emailLogin("000000"));
    // Must hold before std::get<1>, which throws when the result is a success.
    ASSERT_EQ(wrong.index(), 1u);
    EXPECT_EQ(kindOf(std::get<1>(wrong)), APIErrorCase::incorrectVerificationCode);
    EXPECT_EQ(await(manager.getEmailVerifyCode()).index(), 0u);
    EXPECT_EQ(await(manager.emailLogin("123456")).index(), 0u);

    const auto events = receivedEvents(10);
    EXPECT_EQ(count(events, "login_event"), 2u) << testing::PrintToString(events);
    EXPECT_EQ(count(events, "login_fail"), 1u);
    EXPECT_EQ(count(events, "verify_code_incorrect"), 1u);
    EXPECT_EQ(UserManager::shared().email.get(), "demo@example.com") << "the address as entered";
    EXPECT_EQ(manager.historyEmail.get().size(), 1u);
}

TEST_F(CodeSignInAgainstDevService, WithoutADeviceIdTheComputerIsRegisteredFirst) {
    // Takes away the ID that SetUp stored.
    DeviceInfo::setDeviceID(std::nullopt);
    auto& manager = LoginManager::shared();
    manager.phoneNumber = "13800000000";
    EXPECT_EQ(await(manager.getVerifyCode()).index(), 0u);
    std::vector<std::string> paths;
    for (const auto& request : sharedDevService().hook().requests())
        if (request.path.starts_with("/api/v1/device") || request.path.starts_with("/api/v1/security"))
            paths.push_back(request.path);
    // Other recorded requests, such as event batches, are filtered out above. ElementsAre checks
    // order and number: one registration, then the code request.
    EXPECT_THAT(paths, testing::ElementsAre("/api/v1/device/macos/init", "/api/v1/security/mobile/code"));
    EXPECT_TRUE(DeviceInfo::deviceID());
}

} // namespace
