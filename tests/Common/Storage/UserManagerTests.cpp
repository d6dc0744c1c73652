#include "Common/Common/AppInfo.h"
#include "Common/Helper/NotificationNames.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "tests/Common/Storage/LogCapture.h"
#include "tests/Common/Storage/StorageTestFixture.h"

#include <gtest/gtest.h>

namespace {

using UserManagerTest = StorageTest;

TEST_F(UserManagerTest, AFreshInstallationReadsTheDefaults) {
    auto& user = UserManager::shared();
    EXPECT_EQ(user.selectedLanguage.get(), "notSet");
    EXPECT_TRUE(user.isFirstLaunchApp.get());
    EXPECT_TRUE(user.deviceIdHistory.get().empty());
    EXPECT_EQ(user.token.get(), std::nullopt);
    for (auto* field :
         {&user.userID, &user.nickName, &user.phoneNumber, &user.email, &user.givenName, &user.familyName})
        EXPECT_EQ(field->get(), std::nullopt) << field->key();
    EXPECT_EQ(user.memberExpiredAt.get(), std::nullopt);
}

TEST_F(UserManagerTest, FieldsSurviveARestartUnderTheirKeys) {
    auto& user = UserManager::shared();
    user.userID.set("42");
    user.nickName.set("Ann");
    user.selectedLanguage.set("en");
    user.memberExpiredAt.set(1700000000000);
    user.isFirstLaunchApp.set(false);
    user.givenName.set("A");
    EXPECT_EQ(storedText("KAVO_TOLM__MACuserID"), "\"42\"");
    EXPECT_EQ(storedText("KAVO_TOLM__MAClanguageSelected"), "\"en\"");
    EXPECT_EQ(storedText("KAVO_TOLM__MACmemberExpiredAt"), "1700000000000");
    EXPECT_EQ(storedForUser("42", "KAVO_TOLM__MACgivenName"), dataOf("\"A\""));

    restart();
    auto& next = UserManager::shared();
    EXPECT_EQ(next.userID.get(), "42");
    EXPECT_EQ(next.nickName.get(), "Ann");
    EXPECT_EQ(next.selectedLanguage.get(), "en");
    EXPECT_EQ(next.memberExpiredAt.get(), 1700000000000);
    EXPECT_FALSE(next.isFirstLaunchApp.get());
    EXPECT_EQ(next.givenName.get(), "A");
}

TEST_F(UserManagerTest, TheTokenLivesInTheKeychainOnly) {
    auto& user = UserManager::shared();
    user.token.set("secret-token");
    EXPECT_EQ(keychain->read(AppInfo::bundleIdentifier(), "KAVO_TOLM__MACtoken"), "secret-token");
    for (const auto& [key, value] : preferences->dictionaryRepresentation())
        EXPECT_EQ(key.find("token"), std::string::npos) << key;

    restart();
    EXPECT_EQ(UserManager::shared().token.get(), "secret-token");
    UserManager::shared().token.set(std::nullopt);
    EXPECT_EQ(keychain->count(), 0u);
    restart();
    EXPECT_EQ(UserManager::shared().token.get(), std::nullopt);
}

TEST_F(UserManagerTest, ATokenTheKeychainRefusesIsKeptInMemoryAndNeverLogged) {
    LogCapture log;
    keychain->failWrites = true;
    UserManager::shared().token.set("secret-token");
    EXPECT_EQ(UserManager::shared().token.get(), "secret-token");
    ASSERT_EQ(log.matching("KAVO_TOLM__MACtoken").size(), 1u);
    EXPECT_TRUE(log.matching("secret-token").empty());
    restart();
    EXPECT_EQ(UserManager::shared().token.get(), std::nullopt);
}

TEST_F(UserManagerTest, SignedOutReadsDoNotAskTheKeychainEachTime) {
    auto& user = UserManager::shared();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(user.token.get(), std::nullopt);
    EXPECT_EQ(keychain->reads, 1);
}

TEST_F(UserManagerTest, SignOutKeepsTheNamesInTheUsersOwnDictionary) {
    auto& user = UserManager::shared();
    user.userID.set("42");
    user.token.set("t");
    user.givenName.set("Ann");
    user.familyName.set("Lee");
    user.deviceIdHistory.set({"d1"});

    user.clearSignedInUser();
    EXPECT_FALSE(stored("KAVO_TOLM__MACuserID"));
    EXPECT_EQ(keychain->count(), 0u);
    EXPECT_EQ(user.givenName.get(), std::nullopt);
    EXPECT_TRUE(user.deviceIdHistory.get().empty());

    // Signing in again as the same user, by a method that does not write the names.
    user.userID.set("42");
    user.token.set("t2");
    EXPECT_EQ(user.givenName.get(), "Ann");
    EXPECT_EQ(user.familyName.get(), "Lee");
    EXPECT_EQ(user.deviceIdHistory.get(), std::vector<std::string>{"d1"});
}

TEST_F(UserManagerTest, ResetUserCachesLeavesGlobalFieldsAlone) {
    auto& user = UserManager::shared();
    user.nickName.set("Ann");
    user.givenName.set("A"); // signed out: memory only
    preferences->remove("KAVO_TOLM__MACnickName");
    user.resetUserCaches();
    EXPECT_EQ(user.nickName.get(), "Ann");
    EXPECT_EQ(user.givenName.get(), std::nullopt);
}

TEST_F(UserManagerTest, RefusedTokenSignsOutThroughTheInstalledHandler) {
    auto& user = UserManager::shared();
    user.userID.set("42");
    user.token.set("t");
    int posts = 0;
    auto token = NotificationCenter::defaultCenter().observe(NotificationName::didLogOutNotification, nullptr, nullptr,
                                                             [&](const Notification&) { ++posts; });

    user.signOutForRefusedToken();
    EXPECT_EQ(user.token.get(), std::nullopt);
    EXPECT_EQ(user.userID.get(), std::nullopt);
    EXPECT_EQ(posts, 1);

    int handled = 0;
    user.token.set("t");
    user.setRefusedTokenHandler([&] { ++handled; });
    user.signOutForRefusedToken();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(user.token.get(), "t");
}

} // namespace
