#include "Common/Common/AppInfo.h"
#include "Platform/Bundle.h"
#include "Platform/fake/FakePreferences.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AppInfoTest : public testing::Test {
protected:
    void SetUp() override {
        savedBundle_ = Bundle::main();
        preferences_ = std::make_shared<FakePreferences>();
        Preferences::setStandard(preferences_);
        useBundle("velkor");
    }
    void TearDown() override {
        AppInfo::resetForTesting();
        Preferences::setStandard(nullptr);
        Bundle::setMain(savedBundle_);
    }

    void useBundle(std::string productLine, std::optional<std::string> version = "2.3.4",
                   std::optional<std::string> code = "57") {
        Bundle::setMain(std::make_shared<Bundle>(BundleInfo{"com.example.app", std::move(version), std::move(code),
                                                            std::move(productLine), resources_.path()}));
        AppInfo::resetForTesting();
    }

    void addChannelFile(const std::string& name) {
        fs::create_directories(resources_.path() / "channel");
        std::ofstream(resources_.path() / "channel" / name) << "content is never read";
    }

    ScratchFolder resources_;
    std::shared_ptr<FakePreferences> preferences_;
    std::shared_ptr<Bundle> savedBundle_;
};

} // namespace

TEST_F(AppInfoTest, EmptyOrDsStoreOnlyChannelFolderGivesGwAndStoresIt) {
    for (bool withDsStore : {false, true}) {
        preferences_->remove("channel");
        fs::create_directories(resources_.path() / "channel");
        if (withDsStore)
            addChannelFile(".DS_Store");
        AppInfo::resetForTesting();

        EXPECT_FALSE(AppInfo::packageChannel()) << withDsStore;
        EXPECT_EQ(AppInfo::channel(), "gw") << withDsStore;
        EXPECT_EQ(preferences_->string("channel"), "gw") << withDsStore;
    }
}

TEST_F(AppInfoTest, MissingChannelFolderGivesGw) {
    EXPECT_FALSE(AppInfo::packageChannel());
    EXPECT_EQ(AppInfo::channel(), "gw");
}

TEST_F(AppInfoTest, PackageChannelIsTheFileNameAsItIs) {
    addChannelFile("store.v2.txt");
    EXPECT_EQ(AppInfo::packageChannel(), "store.v2.txt");
    EXPECT_EQ(AppInfo::channel(), "store.v2.txt");
    EXPECT_EQ(preferences_->string("channel"), "store.v2.txt");
}

TEST_F(AppInfoTest, StoredNonEmptyChannelWinsOverThePackage) {
    addChannelFile("package");
    preferences_->set("channel", "stored");
    const int changes = preferences_->changeCount();
    EXPECT_EQ(AppInfo::channel(), "stored");
    EXPECT_EQ(preferences_->changeCount(), changes) << "nothing is written";
}

TEST_F(AppInfoTest, StoredEmptyChannelCountsAsMissingAndIsReplaced) {
    addChannelFile("package");
    preferences_->set("channel", "");
    EXPECT_EQ(AppInfo::channel(), "package");
    EXPECT_EQ(preferences_->string("channel"), "package");
}

TEST_F(AppInfoTest, ChannelIsWorkedOutOnceEvenFromManyThreads) {
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = AppInfo::channel(); });
    for (auto& t : threads)
        t.join();
    for (const auto& channel : seen)
        EXPECT_EQ(channel, "gw");
    EXPECT_EQ(preferences_->changeCount(), 1);

    preferences_->set("channel", "later");
    EXPECT_EQ(AppInfo::channel(), "gw") << "a later change is seen by the next launch only";
}

TEST_F(AppInfoTest, VersionsComeFromTheBundleOrAreUnknown) {
    EXPECT_EQ(AppInfo::versionName(), "2.3.4");
    EXPECT_EQ(AppInfo::versionCode(), "57");
    EXPECT_EQ(AppInfo::bundleIdentifier(), "com.example.app");
    useBundle("velkor", std::nullopt, std::nullopt);
    EXPECT_EQ(AppInfo::versionName(), "unknown");
    EXPECT_EQ(AppInfo::versionCode(), "unknown");
}

TEST_F(AppInfoTest, ProductLineFlagsFollowTheBuild) {
    EXPECT_EQ(AppInfo::productLine(), ProductLineType::velkor);
    EXPECT_TRUE(AppInfo::isVelkor());
    EXPECT_FALSE(AppInfo::isOversea());
    useBundle("brenvikOversea");
    EXPECT_TRUE(AppInfo::isOversea());
    EXPECT_FALSE(AppInfo::isVelkor());

    EXPECT_FALSE(fromRawValue<ProductLineType>("Velkor")) << "raw values are case-sensitive";
    EXPECT_EQ(AppInfo::channelKey(ProductLineType::national), "channel");
    EXPECT_EQ(AppInfo::channelKey(ProductLineType::velkor), "velkorchannel");
    EXPECT_EQ(AppInfo::channelKey(ProductLineType::brenvikOversea), "brenvikOverseachannel");
}

TEST_F(AppInfoTest, SavedChannelAndTheProductLineEntries) {
    EXPECT_FALSE(AppInfo::savedChannel());
    EXPECT_TRUE(AppInfo::allProductLineChannel().empty());
    preferences_->set("velkorchannel", "");
    EXPECT_TRUE(AppInfo::allProductLineChannel().empty()) << "an empty entry is no entry";

    preferences_->set("velkorchannel", "official");
    AppInfo::resetForTesting();
    EXPECT_EQ(AppInfo::savedChannel(), "official");
    const auto entries = AppInfo::allProductLineChannel();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].productLine, ProductLineType::velkor);
    EXPECT_EQ(entries[0].key, "velkorchannel");
    EXPECT_EQ(entries[0].value, "official");

    EXPECT_TRUE(AppInfo::localIsSameProductLine());
    EXPECT_EQ(preferences_->string("velkorchannel"), "official") << "the build's own entry stays";
}
