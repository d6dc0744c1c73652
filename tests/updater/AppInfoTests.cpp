/*
 * Checks what the updater reports about itself: channel, versions, product line and the common
 * request headers. The fixture installs a made-up main bundle whose resources lie in the scratch
 * folder, and AppInfo answers from that bundle and from the preferences. The headers combine these
 * answers with the current locale and the test clock. Bundle and locale are set for the whole
 * process, so each test has to put them back.
 */
#include "Platform/Bundle.h"
#include "Platform/Locale.h"
#include "tests/updater/UpdaterTestSupport.h"
#include "updater/Common/API.h"

using namespace VelkorUpdater;

namespace {

class UpdaterAppInfoTest : public UpdaterTest {
protected:
    void SetUp() override {
        UpdaterTest::SetUp();
        std::filesystem::create_directories(scratch / "resources");
        BundleInfo info;
        info.bundleIdentifier = "com.test.VelkorUpdater";
        info.versionName = "2.0.0";
        info.versionCode = "200";
        info.productLine = "velkor";
        info.resourcePath = scratch / "resources";
        Bundle::setMain(std::make_shared<Bundle>(info));
        // Comes after the new bundle is installed, so that AppInfo starts from this bundle and not
        // from what an earlier test left.
        AppInfo::resetForTesting();
    }
    // Clears the process-wide bundle and locale before the base fixture is taken down, or they
    // would leak into later tests.
    void TearDown() override {
        Bundle::setMain(nullptr);
        Locale::setCurrentForTesting(std::nullopt);
        UpdaterTest::TearDown();
    }
};

TEST_F(UpdaterAppInfoTest, TheChannelComesFromTheSettingsThenThePackageThenTheDefault) {
    struct Case {
        const char* name;
        std::optional<std::string> saved;
        std::vector<std::string> shipped;
        std::string channel;
        std::optional<std::string> savedAfterwards;
        std::optional<std::string> savedChannel;
    };
    // A shipped channel is the name of a file in resources/channel; its contents don't matter. An
    // empty saved text counts as no channel, so store-a is taken from the package and replaces it
    // in the settings. The ._DS_Store file is passed over, which leaves the default gw.
    const Case cases[] = {
        {"shipped file", std::nullopt, {"store-a"}, "store-a", "store-a", std::nullopt},
        {"nothing shipped", std::nullopt, {}, "gw", "gw", std::nullopt},
        {"only a DS_Store file", std::nullopt, {"._DS_Store"}, "gw", "gw", std::nullopt},
        {"saved channel wins", "saved-c", {"store-a"}, "saved-c", "saved-c", "saved-c"},
        {"saved empty text", "", {"store-a"}, "store-a", "store-a", ""},
    };
    for (const auto& c : cases) {
        // The cases share one folder and one set of preferences, so both are cleared of the
        // previous case first.
        std::filesystem::remove_all(scratch / "resources/channel");
        for (const auto& name : c.shipped)
            ScratchFolder::write(scratch / "resources/channel" / name, "");
        preferences->remove("channel");
        if (c.saved)
            preferences->set("channel", *c.saved);
        AppInfo::resetForTesting();
        // Must be read before channel(), which writes the channel it settles on back to the
        // settings. In the first case this is still nothing here, and store-a afterwards.
        EXPECT_EQ(AppInfo::savedChannel(), c.savedChannel) << c.name;
        EXPECT_EQ(AppInfo::channel(), c.channel) << c.name;
        EXPECT_EQ(preferences->string("channel"), c.savedAfterwards) << c.name;
    }
    EXPECT_TRUE(logged("读取-更新器-渠道-包体渠道-store-a"));
}

TEST_F(UpdaterAppInfoTest, VersionsIdentifierAndProductLine) {
    EXPECT_EQ(AppInfo::versionName(), "2.0.0");
    EXPECT_EQ(AppInfo::versionCode(), "200");
    EXPECT_EQ(AppInfo::bundleIdentifier(), "com.test.VelkorUpdater");
    EXPECT_EQ(rawValue(AppInfo::productLine()), "velkor");
    EXPECT_FALSE(AppInfo::isOversea());
    // Raw values are matched with their case: velkor is known, Velkor is not.
    EXPECT_FALSE(fromRawValue<ProductLineType>("Velkor"));
}

TEST_F(UpdaterAppInfoTest, TheProductLineCheckKeepsThisLinesEntry) {
    EXPECT_TRUE(AppInfo::allProductLineChannel().empty());
    // Having no entry at all also counts as the same product line.
    EXPECT_TRUE(AppInfo::localIsSameProductLine());
    preferences->set("velkorchannel", std::string("x"));
    const auto entries = AppInfo::allProductLineChannel();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "velkorchannel");
    EXPECT_EQ(entries[0].value, "x");
    EXPECT_TRUE(AppInfo::localIsSameProductLine());
    EXPECT_EQ(preferences->string("velkorchannel"), "x");
}

TEST_F(UpdaterAppInfoTest, TheCommonHeadersDescribeTheUpdaterAndItsLocale) {
    struct Case {
        Locale locale;
        std::string language;
        std::string country;
    };
    // A missing country becomes None in both headers, and a missing language becomes zh: no
    // language with CN gives zh-CN.
    const Case cases[] = {
        {{"en", "US"}, "en-US", "US"},
        {{"fr", std::nullopt}, "fr-None", "None"},
        {{std::nullopt, "CN"}, "zh-CN", "CN"},
    };
    for (const auto& c : cases) {
        Locale::setCurrentForTesting(c.locale);
        const auto headers = API::commonHeaders();
        EXPECT_EQ(headers.size(), 11u);
        EXPECT_EQ(headers.at("X-Param-LANG"), c.language);
        EXPECT_EQ(headers.at("X-Param-CNT"), c.country);
    }
    const auto before = API::commonHeaders();
    // The timestamp follows the test clock in whole seconds, so two seconds here make a difference
    // of exactly 2.
    testLoop().advance(2.0);
    auto after = API::commonHeaders();
    EXPECT_EQ(before.at("X-Param-PLAT"), "4");
    EXPECT_EQ(before.at("X-Param-PKGN"), "com.test.VelkorUpdater");
    EXPECT_EQ(before.at("X-Param-VN"), "2.0.0");
    EXPECT_EQ(before.at("X-Param-VC"), "200");
    EXPECT_EQ(before.at("X-Param-CHN"), "gw");
    EXPECT_EQ(before.at("X-Param-client-id"), "");
    EXPECT_EQ(std::stoll(after.at("X-Param-TS")) - std::stoll(before.at("X-Param-TS")), 2);
    // Levels out the timestamp, so that the comparison proves no other header changes with time.
    after["X-Param-TS"] = before.at("X-Param-TS");
    EXPECT_EQ(after, before);
}

} // namespace
