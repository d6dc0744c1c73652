// Remote unlock on a control page: guide or bar on a lock report, the automatic attempt, the biometric gate with
// its fake, the password sheets, the answer and its time-out, and the per-device switches.

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/JsonValue.h"
#include "Module/ControlDevice/View/Unlock/RemoteUnlockFlow.h"
#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Paths.h"
#include "Platform/Preferences.h"
#include "Platform/TestMainLoop.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/fake/FakePreferences.h"
#include "Resources/LocalizedTable.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

using BioError = UnlockBiometrics::Error;
using Support = UnlockBiometrics::Support;
constexpr char kDevice[] = "device-1";

class FakeHost final : public RemoteUnlockFlow::Host {
public:
    std::optional<std::string> device = std::string(kDevice);
    std::optional<bool> locked = true;
    std::optional<bool> ready = true;
    bool key = true;
    bool firstAutoLock = true;
    bool guideShown = false;
    bool barAdded = false;
    bool barShown = false;
    RemoteUnlockFlow::BarMode barMode = RemoteUnlockFlow::BarMode::password;
    struct Sheet {
        std::string title;
        RemoteUnlockFlow::SheetEnded ended;
        bool closed = false;
    };
    std::vector<Sheet> sheets;
    std::vector<std::string> alerts;
    std::function<void(int)> alertEnded;
    std::vector<std::string> toasts;
    int settingsOpened = 0;

    std::optional<std::string> deviceId() const override { return device; }
    std::optional<bool> remoteLocked() const override { return locked; }
    std::optional<bool> probeReady() const override { return ready; }
    void setFirstAutoLock(bool first) override { firstAutoLock = first; }
    bool isKeyWindow() const override { return key; }
    void showGuide(bool unhide) override { guideShown = guideShown || unhide; }
    void showBar(bool unhide) override {
        barAdded = true;
        barShown = barShown || unhide;
    }
    void addBarIfNeeded() override { barAdded = true; }
    void hideGuide() override { guideShown = false; }
    void setBarHidden(bool hidden) override { barShown = barAdded && !hidden; }
    void setBarMode(RemoteUnlockFlow::BarMode mode) override { barMode = mode; }
    std::function<void()> showPasswordSheet(const std::string& title, const std::string&,
                                            RemoteUnlockFlow::SheetEnded ended) override {
        sheets.push_back({title, std::move(ended)});
        const size_t index = sheets.size() - 1;
        return [this, index] { end(index, RemoteUnlockFlow::SheetEnd::closed, ""); };
    }
    bool showAlert(const std::string& message, const std::string&, const std::vector<std::string>&,
                   std::function<void(int)> completion) override {
        alerts.push_back(message);
        alertEnded = std::move(completion);
        return true;
    }
    void toast(const std::string& text) override { toasts.push_back(text); }
    void openBiometricSettings() override { ++settingsOpened; }

    // Ends a sheet the way the user or the page would.
    void end(size_t index, RemoteUnlockFlow::SheetEnd how, const std::string& typed) {
        auto& sheet = sheets.at(index);
        if (sheet.closed)
            return;
        sheet.closed = true;
        if (auto ended = std::move(sheet.ended))
            ended(how, typed);
    }
    void confirmLast(const std::string& typed) {
        end(sheets.size() - 1, RemoteUnlockFlow::SheetEnd::firstButton, typed);
    }
    [[nodiscard]] size_t openSheets() const {
        return size_t(std::count_if(sheets.begin(), sheets.end(), [](const Sheet& s) { return !s.closed; }));
    }
};

class FakeBiometrics final : public UnlockBiometrics {
public:
    Support support = Support::available;
    std::vector<Scene> requests;
    Completion pending;
    std::vector<std::string> cancelled;
    int ownerChecks = 0;

    Support canUseBiometricAuthentication() override { return support; }
    void requestAuthenticateWithBiometrics(const std::string&, Scene scene, Completion completion) override {
        requests.push_back(scene);
        pending = std::move(completion);
    }
    void requestDeviceOwnerAuthentication(const std::string&, const std::string&, Completion completion) override {
        ++ownerChecks;
        pending = std::move(completion);
    }
    void cancel(const std::string& clientID) override { cancelled.push_back(clientID); }
    void answer(bool success, std::optional<BioError> error) {
        if (auto done = std::move(pending))
            done(success, error);
    }
};

class RemoteUnlockFlowTest : public testing::Test {
protected:
    void SetUp() override {
        Paths::setRootForTesting(scratch.path());
        Preferences::setStandard(preferences);
        KeyValueStorageManager::resetSharedForTesting();
        Keychain::setShared(keychain);
        UserManager::shared().userID.set(std::string("user-1"));
        host = FakeHost();
        window = std::make_shared<RecordingWindow>();
        events = std::make_shared<RecordingEvents>();
        biometrics = std::make_shared<FakeBiometrics>();
        storage().setBiometricsUnusableCheck([this] { return biometrics->support == Support::unsupported; });
        events->handle = 7;
        unlock = QuickUnlockViewModel::make(window);
        unlock->controlEventManager = events;
        flow = std::make_shared<RemoteUnlockFlow>(host, unlock, biometrics);
        unlock->showUnlockViewBlock = [this] { flow->showBarAgain(); };
    }
    void TearDown() override {
        unlock->destroy();
        flow.reset();
        unlock.reset();
        testLoop().drain();
        Keychain::setShared(nullptr);
        Preferences::setStandard(nullptr);
        Paths::setRootForTesting({});
        KeyValueStorageManager::resetSharedForTesting();
        UserManager::resetSharedForTesting();
    }

    static KeyValueStorageManager& storage() { return KeyValueStorageManager::shared(); }
    void turnOn(const std::string& password, bool touch = false) {
        storage().quickUnlockGuide.set(true);
        storage().setAutoUnlockSwitch(true, kDevice);
        storage().setAutoUnlockTouch(touch, kDevice);
        QuickUnlockViewModel::saveUnlockCode(password, kDevice);
    }
    // Every password sent to the peer, in order.
    [[nodiscard]] std::vector<std::string> sent() const {
        std::vector<std::string> result;
        for (const auto& bytes : events->textSent) {
            VexoPb_Message message;
            if (!message.ParseFromString(bytes) || !message.has_simple_action())
                continue;
            auto parsed = JsonValue::parse(message.simple_action().args());
            const auto* key = parsed.ok() ? parsed->member("key") : nullptr;
            result.push_back(key && key->string() ? *key->string() : "<bad>");
        }
        return result;
    }
    void answer(bool unlocked) {
        NotificationCenter::defaultCenter().post(
            unlocked ? "didScreenUnlockNotification" : "didWinUnlockFailNotification", window->notificationObject());
        testLoop().drain();
    }

    ScratchFolder scratch;
    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<RecordingWindow> window = std::make_shared<RecordingWindow>();
    std::shared_ptr<RecordingEvents> events = std::make_shared<RecordingEvents>();
    std::shared_ptr<FakeBiometrics> biometrics = std::make_shared<FakeBiometrics>();
    FakeHost host;
    std::shared_ptr<QuickUnlockViewModel> unlock;
    std::shared_ptr<RemoteUnlockFlow> flow;
};

TEST_F(RemoteUnlockFlowTest, TheFirstLockEverShowsTheGuideAndNoAutomaticAttempt) {
    flow->autoUnlockDevice();
    flow->showUnlockGuideOrBar();
    EXPECT_TRUE(host.guideShown);
    EXPECT_FALSE(host.barShown);
    EXPECT_TRUE(sent().empty());
    flow->guideClosed();
    EXPECT_TRUE(storage().quickUnlockGuide.get());
}

TEST_F(RemoteUnlockFlowTest, TheFirstLockSendsTheSavedPasswordWithTheBarHiddenTheSecondShowsTheBar) {
    turnOn("secret");
    flow->autoUnlockDevice();
    EXPECT_THAT(sent(), ::testing::ElementsAre("secret"));
    EXPECT_FALSE(host.barShown);
    EXPECT_FALSE(host.firstAutoLock);
    EXPECT_TRUE(unlock->isAutoUnlocking);
    flow->showUnlockGuideOrBar();
    EXPECT_FALSE(host.barShown) << "never unhidden while the automatic attempt runs";
    answer(true);
    EXPECT_FALSE(unlock->isAutoUnlocking);

    flow->showUnlockGuideOrBar();
    EXPECT_TRUE(host.barShown);
    EXPECT_EQ(host.barMode, RemoteUnlockFlow::BarMode::password);
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(RemoteUnlockFlowTest, OnlyTheOlderGuideFlagShowsNothingAndClickingWithoutSwitchOrPasswordDoesNothing) {
    storage().hasShowQuickUnlockGuide.set(true);
    storage().setAutoUnlockSwitch(true, kDevice);
    QuickUnlockViewModel::saveUnlockCode("pw", kDevice);
    flow->autoUnlockDevice();
    EXPECT_TRUE(sent().empty());
    storage().setAutoUnlockSwitch(false, kDevice);
    flow->barClicked();
    EXPECT_TRUE(sent().empty());
}

TEST_F(RemoteUnlockFlowTest, NoAnswerIn20SecondsOpensTheTimeOutSheetWhoseRetryReArmsTheCheck) {
    turnOn("pw");
    flow->barClicked();
    testLoop().advance(19.9);
    EXPECT_EQ(window->sheets, 0);
    testLoop().advance(0.2);
    ASSERT_EQ(window->sheets, 1);
    window->sheetEnded(true);
    EXPECT_THAT(sent(), ::testing::ElementsAre("pw", "pw"));
    testLoop().advance(19.9);
    EXPECT_EQ(window->sheets, 1);
    testLoop().advance(0.2);
    EXPECT_EQ(window->sheets, 2);
    window->sheetEnded(false);
    EXPECT_TRUE(host.barShown) << "the other button brings the bar back";
}

TEST_F(RemoteUnlockFlowTest, AnUnlockedReportClosesEverySheetAndTheBiometricCheck) {
    turnOn("pw");
    flow->barClicked();
    answer(false);
    ASSERT_EQ(host.openSheets(), 1u);
    EXPECT_EQ(host.sheets.back().title, LocalizedTable::text("Unlock.Alert.message4"));
    host.confirmLast("pw2");
    testLoop().advance(20.1);
    ASSERT_EQ(window->sheets, 1);
    answer(false);
    ASSERT_EQ(host.openSheets(), 1u);
    host.locked = false;
    flow->closeUnlockViews();
    EXPECT_EQ(host.openSheets(), 0u);
    EXPECT_FALSE(window->sheetEnded) << "the time-out sheet ended as by its second button";
    EXPECT_FALSE(host.barShown);
    EXPECT_THAT(biometrics->cancelled, ::testing::ElementsAre(kDevice));
    EXPECT_EQ(QuickUnlockViewModel::loadSavedUnlockCode(kDevice), "pw2");
}

TEST_F(RemoteUnlockFlowTest, AnEmptyConfirmedPasswordIsSavedAndSentAsEmpty) {
    std::vector<bool> results;
    flow->switchAutoUnlockFunc([&](bool ok) { results.push_back(ok); });
    ASSERT_EQ(host.sheets.size(), 1u);
    EXPECT_EQ(host.sheets[0].title, LocalizedTable::text("Unlock.Alert.message2"));
    host.confirmLast("");
    EXPECT_EQ(QuickUnlockViewModel::loadSavedUnlockCode(kDevice), "");
    EXPECT_THAT(sent(), ::testing::ElementsAre(""));
    EXPECT_TRUE(storage().autoUnlockSwitch(kDevice));
    EXPECT_TRUE(results.empty());
    answer(true);
    EXPECT_THAT(results, ::testing::ElementsAre(true));
}

TEST_F(RemoteUnlockFlowTest, TurningOnWhileUnlockedSavesWithoutSendingAndTurningOffDeletes) {
    host.locked = false;
    flow->switchAutoUnlockFunc(nullptr);
    host.confirmLast("pw");
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(storage().autoUnlockSwitch(kDevice));
    flow->switchAutoUnlockFunc(nullptr);
    EXPECT_FALSE(storage().autoUnlockSwitch(kDevice));
    EXPECT_FALSE(QuickUnlockViewModel::loadSavedUnlockCode(kDevice));
    flow->switchAutoUnlockFunc(nullptr);
    EXPECT_EQ(host.sheets.size(), 2u) << "turning on again asks again";
    host.end(1, RemoteUnlockFlow::SheetEnd::secondButton, "");
    EXPECT_FALSE(storage().autoUnlockSwitch(kDevice));
}

TEST_F(RemoteUnlockFlowTest, TheBiometricGateDuringAnAttempt) {
    struct Case {
        const char* name;
        Support support;
        bool success;
        std::optional<BioError> error;
        std::vector<std::string> sent;
        bool barShown;
        size_t sheets;
        bool failToast;
    };
    const std::vector<Case> cases{
        {"success", Support::available, true, std::nullopt, {"pw"}, false, 0, false},
        {"wrong finger", Support::available, false, BioError::authenticationFailed, {}, true, 0, true},
        {"user cancel", Support::available, false, BioError::userCancel, {}, true, 0, false},
        {"system cancel", Support::available, false, BioError::systemCancel, {}, false, 1, false},
        {"denied", Support::denied, false, std::nullopt, {}, true, 0, false},
        {"not set", Support::notSet, false, std::nullopt, {}, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        turnOn("pw", true);
        biometrics->support = c.support;
        unlock->isAutoUnlocking = true;
        flow->unlockDevice();
        EXPECT_EQ(host.barMode, RemoteUnlockFlow::BarMode::touchID);
        biometrics->answer(c.success, c.error);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(host.barShown, c.barShown);
        EXPECT_EQ(host.sheets.size(), c.sheets);
        EXPECT_EQ(!host.toasts.empty(), c.failToast);
        if (c.sheets == 0) {
            EXPECT_FALSE(unlock->isAutoUnlocking) << "the attempt ends";
        }
    }
    EXPECT_FALSE(storage().autoUnlockTouch(kDevice)) << "no enrolled finger turns the switch off";
}

TEST_F(RemoteUnlockFlowTest, ALockedOutCheckGoesThroughTheDeviceOwnerAndTheNonKeyWindowDoesNotPrompt) {
    turnOn("pw", true);
    biometrics->support = Support::cooldown;
    flow->unlockDevice();
    ASSERT_EQ(biometrics->ownerChecks, 1);
    biometrics->support = Support::available;
    biometrics->answer(true, std::nullopt);
    ASSERT_EQ(biometrics->requests.size(), 1u);
    biometrics->answer(true, std::nullopt);
    EXPECT_THAT(sent(), ::testing::ElementsAre("pw"));

    host.key = false;
    flow->unlockDevice();
    EXPECT_EQ(biometrics->requests.size(), 1u);
    EXPECT_TRUE(host.barShown);
}

TEST_F(RemoteUnlockFlowTest, SwitchingTouchUnlockReportsOnlyWhatTheCallerMustHear) {
    turnOn("pw");
    std::vector<std::pair<bool, std::optional<BioError>>> reports;
    auto record = [&](bool ok, std::optional<BioError> error) { reports.emplace_back(ok, error); };
    flow->switchTouchUnlock(true, record);
    biometrics->answer(false, BioError::authenticationFailed);
    EXPECT_TRUE(reports.empty());
    EXPECT_THAT(host.toasts, ::testing::ElementsAre(LocalizedTable::text("Unlock.TouchID.fail")));
    flow->switchTouchUnlock(true, record);
    biometrics->answer(false, BioError::userCancel);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].second, BioError::userCancel);
    flow->switchTouchUnlock(true, record);
    biometrics->answer(false, BioError::noset);
    EXPECT_EQ(host.alerts.size(), 1u);
    host.alertEnded(0);
    EXPECT_EQ(host.settingsOpened, 1);
    flow->switchTouchUnlock(true, [&](bool ok, std::optional<BioError> error) {
        record(ok, error);
        storage().setAutoUnlockTouch(true, kDevice);
    });
    biometrics->answer(true, std::nullopt);
    EXPECT_THAT(sent(), ::testing::ElementsAre("pw")) << "turning it on while locked unlocks at once";
}

TEST_F(RemoteUnlockFlowTest, TheGuidesOpenButtonResetsTheSwitchAndOffersTouchIdAfterTheUnlock) {
    turnOn("old");
    flow->openUnlockFromGuide();
    EXPECT_FALSE(QuickUnlockViewModel::loadSavedUnlockCode(kDevice));
    host.confirmLast("new");
    answer(true);
    EXPECT_FALSE(host.firstAutoLock);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0], LocalizedTable::text("Unlock.Alert.message3"));
    host.alertEnded(1);
    EXPECT_THAT(host.toasts, ::testing::ElementsAre(LocalizedTable::text("Unlock.Alert.closeHint")));
}

TEST_F(RemoteUnlockFlowTest, OutsideAControlWindowNothingHappens) {
    turnOn("pw");
    host.device.reset();
    flow->showUnlockGuideOrBar();
    flow->barClicked();
    flow->switchAutoUnlockFunc(nullptr);
    flow->openUnlockFromGuide();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(host.sheets.empty());
    EXPECT_FALSE(host.guideShown || host.barShown);
}

} // namespace
