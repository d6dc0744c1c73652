#include "Common/Storage/UserDefault+Coding.h"
#include "Common/Storage/UserDefaultKey.h"
#include "Common/Storage/UserDefaultsManager.h"
#include "Platform/linux/FilePreferences.h"
#include "tests/Common/Storage/StorageTestFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace {

using SettingsStoreTest = StorageTest;

const std::string kAutoStart = "KAVO_TOLM__MACautoStart";

TEST_F(SettingsStoreTest, GlobalBooleanIsStoredAsItsJSONText) {
    UserDefault<bool> autoStart(storageKey(UserDefaultKey::autoStart), StorageLevel::global, false);
    EXPECT_FALSE(autoStart.get());
    autoStart.set(true);
    EXPECT_EQ(storedText(kAutoStart), "true");
    EXPECT_TRUE(UserDefault<bool>(kAutoStart, StorageLevel::global, false).get());
}

TEST_F(SettingsStoreTest, UndecodableStoredValuesReadAsTheDefaultAndStayAsTheyAre) {
    const std::vector<PreferenceValue> corrupt = {
        dataOf("tru"), dataOf("\"true\""),      dataOf(""),
        dataOf("1"),   PreferenceValue("true"), PreferenceValue(std::int64_t(1))};
    for (const auto& value : corrupt) {
        preferences->set(kAutoStart, value);
        UserDefault<bool> autoStart(kAutoStart, StorageLevel::global, true);
        EXPECT_TRUE(autoStart.get());
        EXPECT_TRUE(autoStart.get());
        EXPECT_EQ(stored(kAutoStart), value);
    }
    // A dictionary with one entry of the wrong type is wholly unreadable.
    preferences->set("k", dataOf(R"({"dev1":true,"dev2":"yes"})"));
    EXPECT_TRUE((UserDefault<std::map<std::string, bool>>("k", StorageLevel::global, {}).get().empty()));
}

TEST_F(SettingsStoreTest, UserLevelValuesLiveInTheSignedInUsersDictionary) {
    UserManager::shared().userID.set("42");
    UserDefault<std::vector<std::string>> history("KAVO_TOLM__MACdeviceIdHistory", StorageLevel::user, {});
    history.set({"a", "b"});
    auto entry = storedForUser("42", "KAVO_TOLM__MACdeviceIdHistory");
    ASSERT_TRUE(entry && entry->data());
    EXPECT_EQ(std::string(entry->data()->begin(), entry->data()->end()), R"(["a","b"])");
    EXPECT_FALSE(stored("KAVO_TOLM__MACdeviceIdHistory"));
}

TEST_F(SettingsStoreTest, SignedOutUserLevelWritesStayInMemoryOnly) {
    UserDefault<std::vector<std::string>> history("KAVO_TOLM__MACdeviceIdHistory", StorageLevel::user, {});
    const auto before = preferences->dictionaryRepresentation();
    history.set({"a"});
    EXPECT_EQ(preferences->dictionaryRepresentation(), before);
    EXPECT_EQ(history.get(), std::vector<std::string>{"a"});
    EXPECT_TRUE((UserDefault<std::vector<std::string>>(history.key(), StorageLevel::user, {}).get().empty()));
}

TEST_F(SettingsStoreTest, OnDiskAUserLevelValueIsWrittenOnlyForASignedInUser) {
    const auto file = scratch / "config" / "preferences.json";
    std::filesystem::create_directories(file.parent_path());
    auto onDisk = std::make_shared<FilePreferences>(file);
    Preferences::setStandard(onDisk);
    restart();
    UserDefault<bool> flag("KAVO_TOLM__MACquickUnlockSwitch", StorageLevel::user, false);

    flag.set(true);
    ASSERT_TRUE(onDisk->synchronize());
    EXPECT_TRUE(FilePreferences(file).dictionaryRepresentation().empty());
    EXPECT_TRUE(flag.get());

    UserManager::shared().userID.set("42");
    flag.set(true);
    ASSERT_TRUE(onDisk->synchronize());
    auto user = FilePreferences(file).value("42");
    ASSERT_TRUE(user && user->dictionary());
    EXPECT_EQ(user->dictionary()->at(flag.key()), dataOf("true"));
    Preferences::setStandard(preferences);
}

TEST_F(SettingsStoreTest, WritingNothingToAnOptionalRemovesItsKey) {
    const std::string key = "KAVO_TOLM__MAClastVersionAlertVersion";
    UserDefault<std::optional<std::string>> setting(key, StorageLevel::global, std::string("fallback"));
    setting.set(std::string("1.2.0"));
    EXPECT_EQ(storedText(key), "\"1.2.0\"");
    setting.set(std::nullopt);
    EXPECT_FALSE(stored(key));
    EXPECT_EQ(setting.get(), std::nullopt);
    // After a restart nothing is stored and nothing is remembered.
    EXPECT_EQ((UserDefault<std::optional<std::string>>(key, StorageLevel::global, std::string("fallback")).get()),
              "fallback");
}

TEST_F(SettingsStoreTest, AStoredJSONNullLoadsAsNothing) {
    preferences->set("k", dataOf("null"));
    EXPECT_EQ((UserDefault<std::optional<std::string>>("k", StorageLevel::global, std::string("d")).get()),
              std::nullopt);
}

TEST_F(SettingsStoreTest, PlainValuesOfTheRightTypeAreRead) {
    preferences->set("b", PreferenceValue(true));
    preferences->set("m", PreferenceValue(PreferenceValue::Dictionary{{"dev", PreferenceValue(2.5)}}));
    preferences->set("s", PreferenceValue("text"));
    EXPECT_TRUE(UserDefault<bool>("b", StorageLevel::global, false).get());
    EXPECT_EQ((UserDefault<std::map<std::string, double>>("m", StorageLevel::global, {}).get()),
              (std::map<std::string, double>{{"dev", 2.5}}));
    EXPECT_EQ((UserDefault<std::optional<std::string>>("s", StorageLevel::global, std::nullopt).get()), "text");
    // Of another type: the default.
    EXPECT_TRUE((UserDefault<std::map<std::string, bool>>("m", StorageLevel::global, {}).get().empty()));
}

TEST_F(SettingsStoreTest, AValueJSONCannotHoldIsStoredInItsPlainForm) {
    const double infinity = std::numeric_limits<double>::infinity();
    UserDefault<std::map<std::string, double>> ratio("KAVO_TOLM__MACfileTransHeightRatio", StorageLevel::global, {});
    ratio.set({{"dev", infinity}});
    EXPECT_EQ(stored(ratio.key()), PreferenceValue(PreferenceValue::Dictionary{{"dev", PreferenceValue(infinity)}}));
    UserDefault<std::map<std::string, double>> next(ratio.key(), StorageLevel::global, {});
    EXPECT_EQ(next.get(), (std::map<std::string, double>{{"dev", infinity}}));
}

TEST_F(SettingsStoreTest, SignInOfAnotherUserReadsThatUsersValues) {
    auto& settings = KeyValueStorageManager::shared();
    auto& user = UserManager::shared();
    user.userID.set("1");
    settings.quickUnlockSwitch.set(true);
    settings.closeImmediately.set(true);

    user.userID.set("2");
    settings.resetUserCaches();
    EXPECT_FALSE(settings.quickUnlockSwitch.get());
    EXPECT_TRUE(settings.closeImmediately.get());

    user.userID.set("1");
    settings.resetUserCaches();
    EXPECT_TRUE(settings.quickUnlockSwitch.get());
}

TEST_F(SettingsStoreTest, SomethingElseUnderTheUserIdIsReplacedByTheNextWrite) {
    preferences->set("42", PreferenceValue("not a dictionary"));
    UserManager::shared().userID.set("42");
    UserDefault<bool> flag("KAVO_TOLM__MACquickUnlockSwitch", StorageLevel::user, false);
    EXPECT_FALSE(flag.get());
    UserDefaultsManager::removeValue(flag.key(), StorageLevel::user);
    EXPECT_EQ(stored("42"), PreferenceValue("not a dictionary"));
    flag.set(true);
    EXPECT_EQ(stored("42"), PreferenceValue(PreferenceValue::Dictionary{{flag.key(), dataOf("true")}}));
}

TEST_F(SettingsStoreTest, CopiesShareTheirMemory) {
    UserManager::shared().userID.set("42");
    UserDefault<bool> flag("KAVO_TOLM__MACquickUnlockSwitch", StorageLevel::user, false);
    flag.set(true);
    UserDefault<bool> copy = flag;
    preferences->remove("42");
    EXPECT_TRUE(flag.get());
    copy.resetUserCache();
    EXPECT_FALSE(flag.get());
}

TEST_F(SettingsStoreTest, GlobalMemoryIsKeptAcrossAUserCacheReset) {
    UserDefault<bool> flag(kAutoStart, StorageLevel::global, false);
    flag.set(true);
    preferences->remove(kAutoStart);
    flag.resetUserCache();
    EXPECT_TRUE(flag.get());
}

TEST_F(SettingsStoreTest, ConcurrentUserLevelWritesLoseNoEntry) {
    UserManager::shared().userID.set("42");
    constexpr int kThreads = 8;
    constexpr int kWrites = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            UserDefault<std::int64_t> setting("key" + std::to_string(t), StorageLevel::user, 0);
            for (int i = 1; i <= kWrites; ++i) {
                setting.set(i);
                (void)setting.get();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(storedForUser("42", "key" + std::to_string(t)), dataOf(std::to_string(kWrites))) << t;
}

} // namespace
