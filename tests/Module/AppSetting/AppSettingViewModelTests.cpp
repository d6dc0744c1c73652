#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Tools/SetStartupItemHelper.h"
#include "Module/AppSetting/ViewModel/AppSettingViewModel.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeLoginItem.h"
#include "Platform/fake/FakePreferences.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using Status = LoginItem::Status;
using CloseType = AppSettingCloseWindowType;

// The page's model over an in-memory store and a login item the test controls; `autoStart` lives in a plain
// variable the helper writes, as the program's setting does.
class AppSettingViewModelTest : public testing::Test {
protected:
    void SetUp() override { Preferences::setStandard(preferences); }
    void TearDown() override { Preferences::setStandard(nullptr); }

    std::unique_ptr<AppSettingViewModel> open() {
        storage = std::make_unique<KeyValueStorageManager>();
        return std::make_unique<AppSettingViewModel>(
            helper, [this] { return storedAutoStart; }, *storage);
    }

    static AppSettingItem generalRow(const AppSettingViewModel& model) { return model.settings.value().at(0); }

    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    std::shared_ptr<FakeLoginItem> item = std::make_shared<FakeLoginItem>();
    bool storedAutoStart = false;
    SetStartupItemHelper helper{item, [this](bool value) { storedAutoStart = value; }};
    std::unique_ptr<KeyValueStorageManager> storage;
};

TEST_F(AppSettingViewModelTest, NothingStoredShowsBothRowsOffAndKeptRunning) {
    auto model = open();
    testLoop().drain();

    const auto rows = model->settings.value();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, "autoStart");
    EXPECT_EQ(rows[0].type, AppSettingCellType::autoStartAndCloseWindow);
    EXPECT_EQ(rows[0].autoStartTitle, "Open Velkor when you log in");
    EXPECT_EQ(rows[1].id, "logout");
    EXPECT_EQ(rows[1].type, AppSettingCellType::unResign);
    EXPECT_EQ(rows[1].logoutTitle, "Delete Account");
    EXPECT_TRUE(rows[1].autoStartTitle.empty());
    EXPECT_FALSE(model->autoStartEnabled.value());
    EXPECT_EQ(model->closeWindowType.value(), CloseType::hideToMenu);
    EXPECT_EQ(AppSettingViewModel::closeWindowTitle(model->closeWindowType.value()), "Keep running in the system tray");
}

TEST_F(AppSettingViewModelTest, TheSwitchFollowsTheSystemOnceItAnswers) {
    storedAutoStart = true;
    item->state = Status::notRegistered;

    auto model = open();
    // The stored value shows first; the system's answer arrives through the main queue.
    EXPECT_TRUE(model->autoStartEnabled.value());
    EXPECT_TRUE(generalRow(*model).autoStartEnabled);
    testLoop().drain();

    EXPECT_FALSE(model->autoStartEnabled.value());
    EXPECT_FALSE(generalRow(*model).autoStartEnabled);
    EXPECT_FALSE(storedAutoStart);
}

TEST_F(AppSettingViewModelTest, TheStatusAnswerIsDroppedWhenThePageIsGone) {
    item->state = Status::enabled;
    open().reset();
    EXPECT_NO_FATAL_FAILURE(testLoop().drain());
    EXPECT_TRUE(storedAutoStart);
}

TEST_F(AppSettingViewModelTest, SwitchingAppliesAndARefusalPutsTheSwitchBack) {
    struct Case {
        const char* name;
        std::optional<Error> failure;
        bool expected;
    };
    const Case cases[] = {{"accepted", std::nullopt, true}, {"refused", Error("LoginItem", 13, "denied"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storedAutoStart = false;
        item->state = Status::notRegistered;
        item->failure = c.failure;
        auto model = open();
        testLoop().drain();

        model->autoStartEnabled = true;
        model->setAutoStart();
        testLoop().drain();

        EXPECT_EQ(model->autoStartEnabled.value(), c.expected);
        EXPECT_EQ(storedAutoStart, c.expected);
        if (c.failure) {
            EXPECT_FALSE(generalRow(*model).autoStartEnabled);
        }
    }
}

TEST_F(AppSettingViewModelTest, TheCloseChoiceIsStoredAtOnceAndReadBackOnTheNextOpening) {
    auto model = open();
    model->closeWindowType = CloseType::exitApp;
    model->setCloseWindowType();
    EXPECT_TRUE(storage->closeImmediately.get());
    EXPECT_EQ(generalRow(*model).closeWindowType, CloseType::exitApp);
    EXPECT_EQ(AppSettingViewModel::closeWindowTitle(model->closeWindowType.value()), "Quit Velkor");

    // Choosing the same entry again changes nothing.
    model->setCloseWindowType();
    EXPECT_TRUE(storage->closeImmediately.get());

    auto reopened = open();
    EXPECT_EQ(reopened->closeWindowType.value(), CloseType::exitApp);
    EXPECT_EQ(generalRow(*reopened).closeWindowType, CloseType::exitApp);

    reopened->closeWindowType = CloseType::hideToMenu;
    reopened->setCloseWindowType();
    EXPECT_FALSE(storage->closeImmediately.get());
}

TEST_F(AppSettingViewModelTest, TheDeletionRowCallsItsCallbackOnlyWhenSet) {
    auto model = open();
    EXPECT_NO_FATAL_FAILURE(model->showDeleteAccountWindow());
    int shown = 0;
    model->onShowDeleteAccountWindow = [&] { ++shown; };
    model->showDeleteAccountWindow();
    EXPECT_EQ(shown, 1);
}

} // namespace
