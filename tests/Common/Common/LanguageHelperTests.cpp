#include "Common/Common/LanguageHelper.h"
#include "Platform/Bundle.h"
#include "Platform/fake/FakePreferences.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

class LanguageHelperTest : public testing::Test {
protected:
    void SetUp() override {
        savedBundle_ = Bundle::main();
        fs::create_directories(resources_.path() / "en.lproj");
        fs::create_directories(resources_.path() / "zh-Hans.lproj");
        bundle_ = std::make_shared<Bundle>(BundleInfo{"id", "1", "1", "velkor", resources_.path()});
        Bundle::setMain(bundle_);
        Preferences::setStandard(preferences_);
        LanguageHelper::shared().setSelectedLanguageWriter([this](std::string_view raw) { selected_ = raw; });
    }
    void TearDown() override {
        LanguageHelper::shared().setSelectedLanguageWriter(nullptr);
        Preferences::setStandard(nullptr);
        Bundle::setMain(savedBundle_);
    }

    ScratchFolder resources_;
    std::shared_ptr<Bundle> bundle_;
    std::shared_ptr<Bundle> savedBundle_;
    std::shared_ptr<FakePreferences> preferences_ = std::make_shared<FakePreferences>();
    std::string selected_;
};

} // namespace

TEST_F(LanguageHelperTest, ChoosingALanguageRecordsItAndAttachesItsFolder) {
    LanguageHelper::shared().setLanguage(LanguageType::english);
    EXPECT_EQ(preferences_->stringArray("AppleLanguages"), std::vector<std::string>{"en"});
    EXPECT_EQ(bundle_->languageBundle(), resources_.path() / "en.lproj");
    EXPECT_EQ(selected_, "English");

    LanguageHelper::shared().setLanguage(LanguageType::simplifiedChinese);
    EXPECT_EQ(preferences_->stringArray("AppleLanguages"), std::vector<std::string>{"zh-Hans"});
    EXPECT_EQ(bundle_->languageBundle(), resources_.path() / "zh-Hans.lproj") << "a second call replaces the folder";
    EXPECT_EQ(selected_, "简体中文");
}

TEST_F(LanguageHelperTest, NotSetKeepsTheListAndFallsBackWithoutAFolder) {
    preferences_->set("AppleLanguages", PreferenceValue::Array{"fr", "en"});
    LanguageHelper::shared().setLanguage(LanguageType::notSet);
    EXPECT_EQ(preferences_->stringArray("AppleLanguages"), (std::vector<std::string>{"fr", "en"}));
    EXPECT_FALSE(bundle_->languageBundle()) << "no fr.lproj: texts come from the bundle's own lookup";
    EXPECT_EQ(selected_, "notSet");

    preferences_->remove("AppleLanguages");
    bundle_->setLanguageBundle(resources_.path() / "en.lproj");
    LanguageHelper::shared().setLanguage(LanguageType::notSet);
    EXPECT_FALSE(bundle_->languageBundle()) << "no list at all";
}

TEST_F(LanguageHelperTest, AFileNamedLikeTheFolderIsNoLanguageFolder) {
    fs::remove(resources_.path() / "en.lproj");
    std::ofstream(resources_.path() / "en.lproj") << "not a folder";
    LanguageHelper::shared().setLanguage(LanguageType::english);
    EXPECT_FALSE(bundle_->languageBundle());
}
