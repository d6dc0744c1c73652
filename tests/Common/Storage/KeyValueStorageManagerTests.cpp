#include "Common/Storage/UserDefaultsManager.h"
#include "Common/Tools/JsonCodable.h"
#include "tests/Common/Storage/StorageTestFixture.h"

#include <gtest/gtest.h>

namespace {

class KeyValueStorageManagerTest : public StorageTest {
protected:
    KeyValueStorageManager& settings() { return KeyValueStorageManager::shared(); }
    void signIn(const std::string& id) {
        UserManager::shared().userID.set(id);
        settings().resetUserCaches();
    }
};

TEST_F(KeyValueStorageManagerTest, AFreshInstallationReadsFalseEmptyAndNothing) {
    auto& s = settings();
    for (auto* flag :
         {&s.virtualDisplay, &s.closeImmediately, &s.quickUnlockGuide, &s.hasShowQuickUnlockGuide, &s.quickUnlockSwitch,
          &s.quickUnlockWithTouchID, &s.fileTransGuideHadShow, &s.showGuideForFirstPinApp, &s.haveShowDeviceGuideView,
          &s.showAssistanceGuide, &s.updateMessageStart})
        EXPECT_FALSE(flag->get()) << flag->key();
    for (auto* perDevice :
         {&s.remoteVoiceIsEnable, &s.triggerLocalShortcut, &s.useMacShortcut, &s.useNetInfo, &s.hiddenFloatingBall,
          &s.muteController, &s.autoLock, &s.privateScreen, &s.restoreVoiceController, &s.strongVirtualDisplaySuccess,
          &s.strongQuitControlToast, &s.fileTransResumeUpdate, &s.startCustomBitrate})
        EXPECT_TRUE(perDevice->get().empty()) << perDevice->key();
    EXPECT_TRUE(s.customVideoConfig.get().empty());
    EXPECT_TRUE(s.gameModeMouseSpeed.get().empty());
    EXPECT_TRUE(s.currentCustomBitrate.get().empty());
    EXPECT_TRUE(s.fileTransLocalPath.get().empty());
    EXPECT_TRUE(s.fileTransRemotePath.get().empty());
    EXPECT_TRUE(s.fileTransHeightRatio.get().empty());
    EXPECT_TRUE(s.lastTwoControlled.get().empty());
    EXPECT_TRUE(s.fileTransferSortTag.get().empty());
    EXPECT_TRUE(s.assistanceCodeList.get().empty());
    EXPECT_EQ(s.lastVersionAlertVersion.get(), std::nullopt);
    EXPECT_EQ(s.updateMessageVerson.get(), std::nullopt);
}

TEST_F(KeyValueStorageManagerTest, PropertiesWhoseNamesDifferFromTheirKeys) {
    EXPECT_EQ(settings().triggerLocalShortcut.key(), "KAVO_TOLM__MACsendShortcut");
    EXPECT_EQ(settings().haveShowDeviceGuideView.key(), "KAVO_TOLM__MACshowDeviceGuideView");
    EXPECT_EQ(settings().remoteVoiceIsEnable.key(), "KAVO_TOLM__MACremoteVoiceEnable");
    EXPECT_EQ(settings().updateMessageVerson.key(), "KAVO_TOLM__MACupdateMessageLastVerson");
}

TEST_F(KeyValueStorageManagerTest, APerDeviceSettingIsOneJSONObject) {
    settings().remoteVoiceIsEnable.set({{"dev1", true}, {"dev2", false}});
    EXPECT_EQ(storedText("KAVO_TOLM__MACremoteVoiceEnable"), R"({"dev1":true,"dev2":false})");
    restart();
    EXPECT_EQ(settings().remoteVoiceIsEnable.get(), (std::map<std::string, bool>{{"dev1", true}, {"dev2", false}}));
}

TEST_F(KeyValueStorageManagerTest, VideoConfigsAreKeptPerUserInTheirCodedForm) {
    signIn("1");
    CustomVideoConfig config;
    config.color = ColorSettingType::trueColor;
    config.resolution = VideoResolution{1920, 1080};
    config.customBitrateValue.reset();
    settings().customVideoConfig.modify([&](auto& configs) { configs["dev"] = config; });
    auto entry = storedForUser("1", "KAVO_TOLM__MACcustomVideoConfig");
    ASSERT_TRUE(entry && entry->data());
    EXPECT_EQ(std::string(entry->data()->begin(), entry->data()->end()),
              R"({"dev":{"willCursorCapture":false,"fps":60,"frameQuality":5,"color":1,"resolution":[1920.0,1080.0],)"
              R"("renderMode":0,"startCustomBitrate":false,"useHDR":0}})");

    signIn("2");
    EXPECT_TRUE(settings().customVideoConfig.get().empty());
    settings().remoteVoiceIsEnable.set({{"dev", true}});
    signIn("1");
    EXPECT_EQ(settings().customVideoConfig.get().at("dev"), config);
    EXPECT_EQ(settings().remoteVoiceIsEnable.get().at("dev"), true);
}

TEST_F(KeyValueStorageManagerTest, AVideoConfigMissingARequiredMemberEmptiesTheWholeSetting) {
    signIn("1");
    const std::string stored = R"({"a":{"willCursorCapture":true,"fps":30,"frameQuality":2,"renderMode":1},)"
                               R"("b":{"fps":30,"frameQuality":2,"renderMode":1}})";
    preferences->set("1",
                     PreferenceValue(PreferenceValue::Dictionary{{"KAVO_TOLM__MACcustomVideoConfig", dataOf(stored)}}));
    EXPECT_TRUE(settings().customVideoConfig.get().empty());
    // Members that may be missing read as absent, not as their defaults.
    auto one =
        json::decode<CustomVideoConfig>(R"({"willCursorCapture":true,"fps":30,"frameQuality":2,"renderMode":1})");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->color, std::nullopt);
    EXPECT_EQ(one->customBitrateValue, std::nullopt);
}

TEST_F(KeyValueStorageManagerTest, SwitchingAutoUnlockOffClearsQuickUnlock) {
    signIn("42");
    settings().quickUnlockSwitch.set(true);
    settings().setAutoUnlockSwitch(true, "dev");
    EXPECT_TRUE(settings().quickUnlockSwitch.get());
    EXPECT_EQ(storedForUser("42", "auto_unlock_switch_dev"), PreferenceValue(true));
    EXPECT_TRUE(settings().autoUnlockSwitch("dev"));

    settings().setAutoUnlockSwitch(false, "dev");
    EXPECT_EQ(storedForUser("42", "auto_unlock_switch_dev"), PreferenceValue(false));
    EXPECT_FALSE(settings().quickUnlockSwitch.get());
    EXPECT_FALSE(settings().autoUnlockSwitch("dev"));

    settings().quickUnlockWithTouchID.set(true);
    settings().setAutoUnlockTouch(false, "dev");
    EXPECT_EQ(storedForUser("42", "auto_unlock_touch_dev"), PreferenceValue(false));
    EXPECT_FALSE(settings().quickUnlockWithTouchID.get());
}

TEST_F(KeyValueStorageManagerTest, UnlockFlagsReadTrueOnlyForAStoredTrue) {
    signIn("42");
    UserDefaultsManager::set(dataOf("true"), "auto_unlock_switch_json", StorageLevel::user);
    UserDefaultsManager::set(PreferenceValue(std::int64_t(1)), "auto_unlock_switch_one", StorageLevel::user);
    EXPECT_FALSE(settings().autoUnlockSwitch("json"));
    EXPECT_FALSE(settings().autoUnlockSwitch("one"));
    EXPECT_FALSE(settings().autoUnlockSwitch("absent"));

    settings().setAutoUnlockSwitch(true, "dev");
    UserManager::shared().userID.set(std::nullopt);
    EXPECT_FALSE(settings().autoUnlockSwitch("dev"));
    const auto before = preferences->dictionaryRepresentation();
    settings().setAutoUnlockSwitch(true, "other");
    EXPECT_EQ(preferences->dictionaryRepresentation(), before);
}

TEST_F(KeyValueStorageManagerTest, TouchUnlockNeedsUsableBiometrics) {
    signIn("42");
    settings().setAutoUnlockTouch(true, "dev");
    EXPECT_FALSE(settings().autoUnlockTouch("dev"));
    bool unusable = true;
    settings().setBiometricsUnusableCheck([&] { return unusable; });
    EXPECT_FALSE(settings().autoUnlockTouch("dev"));
    unusable = false;
    EXPECT_TRUE(settings().autoUnlockTouch("dev"));
    EXPECT_FALSE(settings().autoUnlockTouch("other"));
}

TEST_F(KeyValueStorageManagerTest, SortOrdersKeepTheirCodedForm) {
    settings().fileTransferSortTag.set(
        {{"dev", FileTransferSortModel{FileTransferSortDescriptor{"name", false}, std::nullopt}}});
    EXPECT_EQ(storedText("KAVO_TOLM__MACfileTransferSortTag"),
              R"({"dev":{"localSortTag":{"key":"name","ascending":false}}})");
    restart();
    EXPECT_EQ(settings().fileTransferSortTag.get().at("dev").localSortTag->key, "name");
}

} // namespace
