// The in-session menu's lists: which rows each kind holds, their titles, values and check marks, from the view
// model's state and the device's saved settings.

#include "Module/FloatingBall/FloatingBallMenuViewModel.h"
#include "Resources/LocalizedTable.h"
#include "tests/Module/FloatingBall/FloatingBallSettingsFixture.h"

#include <gmock/gmock.h>

namespace {

using A = FloatingBallMenuAction;
using Size = FloatingBallMenuViewModel::Size;

// The model's device identifier in SetUp and the key that save() stores under must be the same
// string, or the tests would read the defaults instead of what they saved.
constexpr char kDevice[] = "dev-1";
// One UTF-8 character written as its three bytes, because in the source it would look like an
// ordinary space. Expected titles are joined with it byte for byte.
constexpr char kThin[] = "\xE2\x80\x86";

// Reduces a list to its actions in order, gaps included, so one matcher can pin the whole layout.
// Rows are dereferenced unchecked, so a list must not hold null.
std::vector<A> actionsOf(const FloatingBallMenuList& list) {
    std::vector<A> actions;
    for (const auto& row : list)
        actions.push_back(row->action);
    return actions;
}

// Gives one mark per row, gaps included, so positions here line up with those from actionsOf.
std::vector<bool> checksOf(const FloatingBallMenuList& list) {
    std::vector<bool> checks;
    for (const auto& row : list)
        checks.push_back(row->isCheck);
    return checks;
}

// The title is derived from the id, so screen 4 is expected as "Display 4". Leaving out the type
// gives the enumeration's zero value, which the tests use for an ordinary screen.
std::shared_ptr<ScreenSourceModel> screen(std::int32_t id, ScreenSourceModelScreenType type = {}) {
    auto model = std::make_shared<ScreenSourceModel>();
    model->screenId = id;
    model->screenType = type;
    model->displayName = "Display " + std::to_string(id);
    return model;
}

// A 1440 × 900 screen at scale 2 with a 24 pt menu bar: follow local is 2880 × 1800, 2880 × 1752 is refused.
ConnectResolution::Screen localScreen() {
    ConnectResolution::Screen local;
    local.facts.frame = {1440, 900};
    // Both sizes in the comment above are in pixels: 900 × 2 = 1800 for the full height, and (900
    // - 24) × 2 = 1752 once the menu bar is taken off.
    local.facts.menuBarHeight = 24;
    local.facts.menuBarVisible = true;
    local.backingScaleFactor = 2;
    return local;
}

class FloatingBallMenuViewModelTest : public FloatingBallSettingsTest {
protected:
    // The base class must run first, since it installs the empty preferences that the model's
    // settings are read from. The test bodies start as a controlling session on a known device.
    void SetUp() override {
        FloatingBallSettingsTest::SetUp();
        model.deviceIdentify = kDevice;
        model.connectType = ControllerConnectRoomType::control;
        // The lambda captures the fixture and not the flag's value, so a test can change
        // biometrics later and the next list the model builds sees it.
        model.canUseBiometrics = [this] { return biometrics; };
        (void)UIAdaptor::rememberMenuBarHeight(localScreen().facts);
    }
    // Undoes SetUp in reverse order: the remembered menu bar height is cleared first, then the
    // preferences are withdrawn by the base class.
    void TearDown() override {
        UIAdaptor::resetForTesting();
        FloatingBallSettingsTest::TearDown();
    }
    // Replaces the whole stored configuration of the test device; a field left untouched in the
    // argument is saved with its default and does not keep an earlier case's value.
    void save(const CustomVideoConfig& config) { CustomVideoConfigStore::store(kDevice, config); }

    FloatingBallMenuViewModel model;
    bool biometrics = false;
};

TEST_F(FloatingBallMenuViewModelTest, TheBallsRootListDropsSafetyInAssistance) {
    EXPECT_THAT(model.rootMenuActions(),
                testing::ElementsAre(A::displaySetting, A::gap, A::transitionSetting, A::zoomSetting, A::soundSetting,
                                     A::safeSetting, A::deviceSetting, A::moreSetting, A::gap, A::screenAction));
    // Switching the room type on the same model is enough, because the list is computed at each
    // call. The two expectations differ by the safety row alone, and the gaps stay where they
    // were.
    model.connectType = ControllerConnectRoomType::assist;
    EXPECT_THAT(model.rootMenuActions(),
                testing::ElementsAre(A::displaySetting, A::gap, A::transitionSetting, A::zoomSetting, A::soundSetting,
                                     A::deviceSetting, A::moreSetting, A::gap, A::screenAction));
}

// The first four rows are the same in each case, so the table holds just what follows them: the
// scale row, then rows that depend on the current screen, then the shortcut hint.
TEST_F(FloatingBallMenuViewModelTest, TheTabRootEndsByTheScreenList) {
    using T = ScreenSourceModelScreenType;
    struct Case {
        const char* name;
        std::optional<FloatingBallMenuViewModel::Screens> screens;
        std::optional<int> index;
        std::vector<A> tail;
    };
    // An empty list and a missing list differ: the empty one still gets the shortcut hint, as two
    // screens do, while a missing one ends at the scale row. With index 3 into a list of one there
    // is no current screen, so the virtual screen's removal row is not offered.
    const std::vector<Case> cases = {
        {"one screen", FloatingBallMenuViewModel::Screens{screen(1)}, 0, {A::screenScale}},
        {"two screens",
         FloatingBallMenuViewModel::Screens{screen(1), screen(2)},
         0,
         {A::screenScale, A::gap, A::useShortCutSwitchScreenTip}},
        {"empty list",
         FloatingBallMenuViewModel::Screens{},
         0,
         {A::screenScale, A::gap, A::useShortCutSwitchScreenTip}},
        {"no list", std::nullopt, std::nullopt, {A::screenScale}},
        {"virtual current",
         FloatingBallMenuViewModel::Screens{screen(1, T::virtualScreen)},
         0,
         {A::screenScale, A::gap, A::removeVirtualScreen}},
        {"super current of two",
         FloatingBallMenuViewModel::Screens{screen(1), screen(9, T::super)},
         1,
         {A::screenScale, A::gap, A::exitSuperScreen, A::gap, A::useShortCutSwitchScreenTip}},
        {"index outside", FloatingBallMenuViewModel::Screens{screen(1, T::virtualScreen)}, 3, {A::screenScale}},
    };
    model.floatingBallType = FloatingBallMenuType::windowTab;
    for (const auto& c : cases) {
        model.screenTotalInfo = c.screens;
        model.screenIndex = c.index;
        auto actions = model.rootMenuActions();
        // Stops the test before the iterator arithmetic below, which would run past the end of a
        // shorter list.
        ASSERT_GE(actions.size(), 4u) << c.name;
        EXPECT_THAT(std::vector<A>(actions.begin(), actions.begin() + 4),
                    testing::ElementsAre(A::followLoccal, A::followControled, A::otherResolution, A::gap))
            << c.name;
        EXPECT_EQ(std::vector<A>(actions.begin() + 4, actions.end()), c.tail) << c.name;
    }
    model.connectType = ControllerConnectRoomType::assist;
    // Assistance has no follow-local row, so the remote size moves up to the front.
    EXPECT_EQ(model.rootMenuActions().front(), A::followControled);
}

TEST_F(FloatingBallMenuViewModelTest, SizesAndQualityTitlesUseThinSpacesAndFullWidthParentheses) {
    // Fractions are cut off and not rounded: 2560.9 is written as 2560.
    EXPECT_EQ(FloatingBallMenuViewModel::sizeText({2560.9, 1440}),
              std::string("2560") + kThin + "\xC3\x97" + kThin + "1440");
    model.resolutionInitResolution = {1920, 1080};
    const auto row = model.rootItemData(A::followControled);
    EXPECT_EQ(row->title, LocalizedTable::text("Control.Menu.Resolution.controled") + "\xEF\xBC\x88" + "1920" + kThin +
                              "\xC3\x97" + kThin + "1080\xEF\xBC\x89");
    // A zero size means the remote resolution is not known, and the title then drops the
    // parentheses instead of showing 0 × 0.
    model.resolutionInitResolution = {};
    EXPECT_EQ(model.rootItemData(A::followControled)->title, LocalizedTable::text("Control.Menu.Resolution.controled"));

    const auto quality = model.getQualitySettingData();
    EXPECT_EQ(quality[2]->title, LocalizedTable::text("Control.Menu.Quality.highDefinition") + kThin + "8M");
    EXPECT_EQ(quality[0]->title, LocalizedTable::text("Control.Menu.Quality.auto"));
    // A non-empty automatic title replaces the localized one on the first row, and it is picked up
    // on the next call without rebuilding the model.
    model.qualitySettingAutoTitle = "Auto (HD)";
    EXPECT_EQ(model.getQualitySettingData()[0]->title, "Auto (HD)");
}

TEST_F(FloatingBallMenuViewModelTest, NothingSavedChecksTheDefaults) {
    // Runs the same expectations with a device that has saved nothing and with no device at all;
    // both must fall back to the same defaults.
    for (const std::optional<std::string>& device :
         {std::optional<std::string>(kDevice), std::optional<std::string>()}) {
        model.deviceIdentify = device;
        // The list joins quality, frame rate, colour and HDR with gaps between them, 15 rows in
        // all. The marks expected below are at positions 0, 8 and 12, one for each of the first
        // three groups.
        const auto picture = model.getTransitionSettingData();
        EXPECT_THAT(actionsOf(picture),
                    testing::ElementsAre(A::qualitySetting, A::qualitySetting, A::qualitySetting, A::qualitySetting,
                                         A::customBitrateSetting, A::gap, A::frameLimitSetting, A::frameLimitSetting,
                                         A::frameLimitSetting, A::frameLimitSetting, A::gap, A::colorSetting,
                                         A::colorSetting, A::gap, A::hdrSetting));
        // Auto quality, 60 fps (third of no limit, 90, 60, 30), standard colour, HDR off.
        EXPECT_THAT(checksOf(picture), testing::ElementsAre(true, false, false, false, false, false, false, false, true,
                                                            false, false, false, true, false, false));
        EXPECT_EQ(*picture.back()->valueAs<HDRSettingType>(), HDRSettingType::close);
        const auto bitrate = model.getCustomBitrateData().front();
        // The default bitrate is carried by the row even though its switch is off, so the slider
        // has a value to show before the user has chosen one.
        EXPECT_EQ(*bitrate->valueAs<std::int64_t>(), 30);
        EXPECT_EQ(bitrate->isEnable, false);
        // The row hands on the device identifier as it is, including its absence.
        EXPECT_EQ(bitrate->deviceIdentify, device);
    }
}

TEST_F(FloatingBallMenuViewModelTest, SavedPictureSettingsPickTheirRowsOrNone) {
    struct Case {
        const char* name;
        CustomVideoConfig config;
        std::vector<bool> quality;
        std::vector<bool> frames;
    };
    CustomVideoConfig custom;
    // A level without a row of its own, saved without the custom switch, leaves the quality group
    // with no mark at all; it does not fall back to automatic.
    custom.frameQuality = 6;
    custom.startCustomBitrate = std::nullopt;
    CustomVideoConfig customOn;
    customOn.frameQuality = 3;
    // The switch outranks the saved level: level 3 is ignored and the fifth row, custom bitrate,
    // takes the only mark.
    customOn.startCustomBitrate = true;
    CustomVideoConfig fps120;
    // The list has no 120 row, so the mark goes to 60, the third row. The saved quality level is
    // independent of this and still marks the second quality row.
    fps120.fps = 120;
    fps120.frameQuality = 4;
    CustomVideoConfig fps30;
    fps30.fps = 30;
    fps30.frameQuality = 2;
    const std::vector<Case> cases = {
        {"custom level without switch", custom, {false, false, false, false, false}, {false, false, true, false}},
        {"custom switch on", customOn, {false, false, false, false, true}, {false, false, true, false}},
        {"fps 120 counts as 60", fps120, {false, true, false, false, false}, {false, false, true, false}},
        {"fps 30, standard", fps30, {false, false, false, true, false}, {false, false, false, true}},
    };
    // Each save overwrites the one before, so the cases do not build on each other. The rows are
    // fetched again each time because their marks are set when the list is built.
    for (const auto& c : cases) {
        save(c.config);
        EXPECT_EQ(checksOf(model.getQualitySettingData()), c.quality) << c.name;
        EXPECT_EQ(checksOf(model.getFrameLimitSettingData()), c.frames) << c.name;
    }
    CustomVideoConfig hdr;
    hdr.useHDR = HDRSettingType::open;
    // This colour has no row in the menu, so neither of the two colour rows may be marked, the
    // default included.
    hdr.color = ColorSettingType::blackWhite;
    // Render mode 1 marks the second zoom row.
    hdr.renderMode = 1;
    hdr.customBitrateValue = 250;
    hdr.startCustomBitrate = true;
    save(hdr);
    const auto row = model.getHDRSettingData().front();
    EXPECT_TRUE(row->isCheck);
    EXPECT_EQ(*row->valueAs<HDRSettingType>(), HDRSettingType::open);
    EXPECT_THAT(checksOf(model.getColorSettingData()), testing::ElementsAre(false, false));
    EXPECT_THAT(checksOf(model.getZoomSettingData()), testing::ElementsAre(false, true));
    const auto bitrate = model.getCustomBitrateData().front();
    EXPECT_EQ(*bitrate->valueAs<std::int64_t>(), 250);
    EXPECT_EQ(bitrate->isEnable, true);
}

TEST_F(FloatingBallMenuViewModelTest, TheResolutionListChecksTheFirstMatchingRowElseOther) {
    // On this screen follow local comes to 2880 × 1800, the same as the remote size set next. That
    // makes two rows match at once and tests which of them wins.
    model.resolutionScreen = localScreen();
    model.resolutionInitResolution = {2880, 1800};
    // The second entry is the local size less the menu bar. Once it is dropped the offered list is
    // 1920 × 1080, 2880 × 1800, 1280 × 720, which is why three marks are expected below.
    model.resolutionResolutions = {{1920, 1080}, {2880, 1752}, {2880, 1800}, {1280, 720}};
    model.screenTotalInfo = FloatingBallMenuViewModel::Screens{screen(1)};
    model.screenIndex = 0;
    struct Case {
        const char* name;
        ControllerConnectRoomType room;
        Size inUse;
        std::vector<bool> resolution;
        std::vector<bool> offered;
    };
    // 1920 × 1080 is neither the local nor the remote size, so the "other" row is marked together
    // with the first offered size. Assistance has no follow-local row, so its list has two rows
    // and the remote size takes the mark.
    const std::vector<Case> cases = {
        // Follow local and the remote size coincide: only the first row is checked, the offered list nothing.
        {"follow local", ControllerConnectRoomType::control, {2880, 1800}, {true, false, false}, {false, false, false}},
        {"picked size", ControllerConnectRoomType::control, {1920, 1080}, {false, false, true}, {true, false, false}},
        {"assist, remote size", ControllerConnectRoomType::assist, {2880, 1800}, {true, false}, {false, false, false}},
    };
    for (const auto& c : cases) {
        model.connectType = c.room;
        // This is the size in use, the one that decides the marks; the remote size and the offered
        // sizes stay the same through the loop.
        model.resolutionOriginResolution = c.inUse;
        const auto list = *model.getResolutionSettingData();
        EXPECT_EQ(checksOf(list), c.resolution) << c.name;
        const auto offered = *model.switchResolutionSettingData();
        // The size less the menu bar is not offered.
        EXPECT_THAT(actionsOf(offered), testing::Each(A::switchResolution)) << c.name;
        // The size stood at index 2 in the input and is found at index 1 here, which shows that
        // the entry before it was removed.
        EXPECT_EQ(*offered[1]->valueAs<Size>(), (Size{2880, 1800})) << c.name;
        EXPECT_EQ(checksOf(offered), c.offered) << c.name;
    }
    // Without a local screen there is nothing to work out follow local from. Both lists are then
    // absent, not empty, and the single row comes back with the unknown action instead of a null
    // pointer.
    model.resolutionScreen.reset();
    EXPECT_FALSE(model.getResolutionSettingData());
    EXPECT_FALSE(model.switchResolutionSettingData());
    EXPECT_EQ(model.rootItemData(A::followLoccal)->action, A::unknow);
}

TEST_F(FloatingBallMenuViewModelTest, TheTabRowsCheckFollowLocalBeforeTheRemoteSize) {
    model.floatingBallType = FloatingBallMenuType::windowTab;
    model.resolutionScreen = localScreen();
    model.resolutionInitResolution = {2880, 1800};
    // The size in use equals both the local and the remote size, so the remote row would match on
    // its own; it must give way to the local one.
    model.resolutionOriginResolution = {2880, 1800};
    // The rows are asked for in the order the root list shows them. The follow-local result is
    // also kept in the model as windowTabsIsFollowLocal, so this order is best left as it is.
    auto local = model.rootItemData(A::followLoccal);
    auto remote = model.rootItemData(A::followControled);
    auto other = model.rootItemData(A::otherResolution);
    EXPECT_TRUE(local->isCheck);
    EXPECT_TRUE(model.windowTabsIsFollowLocal);
    EXPECT_FALSE(remote->isCheck);
    EXPECT_FALSE(other->isCheck);
    EXPECT_EQ(*local->valueAs<Size>(), (Size{2880, 1800}));
}

// Each scale the screen reports becomes a row: the current one, 125, is marked, and the
// recommended one, 150, gets a suffix in its title. The two are independent, so the marked row
// need not be the recommended one.
TEST_F(FloatingBallMenuViewModelTest, ScaleRowsFollowTheScreensDpiOrTheOlderSingleRow) {
    auto current = screen(1);
    VexoPb_DpiScale dpi;
    dpi.set_current_dpi(125);
    dpi.set_recommended_dpi(150);
    for (int value : {100, 125, 150})
        dpi.add_dpis(value);
    current->dpiScale = dpi;
    model.screenTotalInfo = FloatingBallMenuViewModel::Screens{current};
    model.screenIndex = 0;
    const auto rows = model.getScaleSettingData();
    // Guards the indexing below, which would be out of range if a scale were missing.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]->title,
              LocalizedTable::text("Screen.Scale.title") + " 150%" + LocalizedTable::text("Screen.Scale.recommend"));
    EXPECT_THAT(checksOf(rows), testing::ElementsAre(false, true, false));
    EXPECT_EQ(*rows[0]->valueAs<std::int32_t>(), 100);
    // The flag wins over the scales that the screen still carries: the list shrinks to one plain
    // row whose value is 0 instead of a percentage.
    model.isScaleLowVersion = true;
    const auto old = model.getScaleSettingData();
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0]->title, LocalizedTable::text("Screen.Scale.title"));
    EXPECT_EQ(*old[0]->valueAs<std::int32_t>(), 0);
}

TEST_F(FloatingBallMenuViewModelTest, SafetyAndMoreRowsFollowTheDeviceAndSession) {
    auto& store = KeyValueStorageManager::shared();
    // The mute state is stored as a map from device to flag. It has two effects below: the mute
    // row gets its subtitle, and the row that restores the sound on closing becomes available.
    store.muteController.set({{kDevice, true}});
    const auto safety = model.getSafeSettingData();
    EXPECT_THAT(actionsOf(safety),
                testing::ElementsAre(A::autoUnLockControled, A::gap, A::autoLockControled, A::privacyControled,
                                     A::muteControled, A::restoreSoundControledWhenClose));
    EXPECT_EQ(safety[4]->subTitle, LocalizedTable::text("Control.Volume.subTitleMuted"));
    EXPECT_EQ(safety[5]->isEnable, true);
    // The Touch ID row goes in at index 1, ahead of the gap, and pushes the later rows down by
    // one. The mute row is therefore at 4 in the first list and at 5 in the ones built from here
    // on.
    biometrics = true;
    const auto withTouch = model.getSafeSettingData();
    EXPECT_EQ(withTouch[1]->action, A::useTouchIDUnLock);
    EXPECT_EQ(withTouch[1]->isEnable, false);
    // With no device there is no saved mute state to read, so the subtitle is gone and the restore
    // row is disabled.
    model.deviceIdentify.reset();
    const auto anonymous = model.getSafeSettingData();
    EXPECT_FALSE(anonymous[5]->subTitle);
    EXPECT_EQ(anonymous.back()->isEnable, false);
    EXPECT_TRUE(model.getKeyboardSettingData().front()->isCheck);

    // The device has to be set again, as the hidden-ball setting below is looked up by it.
    model.deviceIdentify = kDevice;
    store.hiddenFloatingBall.set({{kDevice, true}});
    const auto more = model.getMoreSettingData();
    EXPECT_THAT(actionsOf(more), testing::ElementsAre(A::openFileTransfer, A::gap, A::showNetworkDetail,
                                                      A::hideFloatingBallInFullScreen));
    EXPECT_THAT(checksOf(more), testing::ElementsAre(false, false, false, true));
    EXPECT_EQ(more.back()->keyEquivalent, "g");
    model.connectType = ControllerConnectRoomType::assist;
    // Assistance offers no file transfer, so the network row comes first.
    EXPECT_EQ(model.getMoreSettingData().front()->action, A::showNetworkDetail);
}

TEST_F(FloatingBallMenuViewModelTest, TheDisplayAndFullScreenRowsFollowTheScreenAndWindow) {
    using T = ScreenSourceModelScreenType;
    // No screens have been given yet; the display row still exists, with an empty title.
    EXPECT_EQ(model.rootItemData(A::displaySetting)->title, "");
    model.screenTotalInfo = FloatingBallMenuViewModel::Screens{screen(4, T::virtualScreen), screen(7, T::super)};
    model.screenIndex = 0;
    auto display = model.rootItemData(A::displaySetting);
    EXPECT_EQ(display->title, "Display 4");
    EXPECT_EQ(display->image, "control_icon_computer_virsual_18");
    // The row carries the screen's id, 4, and not its index in the list, 0.
    EXPECT_EQ(*model.removeVirtualScreenItem()->valueAs<std::int32_t>(), 4);
    model.screenIndex = 1;
    // A super screen shows a localized name, so its own "Display 7" must not appear.
    EXPECT_EQ(model.rootItemData(A::displaySetting)->title, LocalizedTable::text("Screen.SuperScreen.title"));

    model.isInFullScreen = true;
    // The command is passed through unchanged as the row's click action; the model does not
    // interpret it.
    model.isInFullScreenSel = "toggleFullScreen:";
    const auto full = model.rootItemData(A::screenAction);
    EXPECT_EQ(full->clickAction, "toggleFullScreen:");
    EXPECT_EQ(full->image, "control_icon_out_full_screen");
    EXPECT_EQ(full->keyEquivalentModifierMask, unsigned(MenuKeyModifier::function));
    EXPECT_EQ(model.rootItemData(A::keyboard)->title, "");
    // The root list can contain this hint, but asking for it as a root row gives the unknown
    // action even though two screens are present.
    EXPECT_EQ(model.rootItemData(A::useShortCutSwitchScreenTip)->action, A::unknow);
}

} // namespace
