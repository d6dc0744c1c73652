// The session's controller announcements: which slots are plugged, their state, and who gets the controller
// events when several sessions are open.

#include "Common/ExternalDevice/GamePad/ExternalDeviceManager.h"
#include "Common/Tools/JsonValue.h"
#include "Module/ControlDevice/ViewModel/GamePadControlViewModel.h"
#include "Platform/fake/FakeGameControllers.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// Pads differ only by id, so a test refers to one by its id and checks the slot index that the
// session announces for it.
GameControllers::Controller pad(int id) {
    return {id, std::nullopt, "Vendor", "Pad", GameControllers::Family::xbox, true};
}

// Text that isn't JSON, has no action or has one that isn't a string yields "?", so the comparison
// in the test fails instead of dereferencing a null pointer.
std::string action(const std::string& text) {
    auto parsed = JsonValue::parse(text);
    const auto* value = parsed.ok() ? parsed->member("action") : nullptr;
    return value && value->string() ? *value->string() : "?";
}

// Announced slots count from 0, so -1 marks a missing or non-integer index and can't be mistaken
// for a slot.
int64_t index(const std::string& text) {
    auto parsed = JsonValue::parse(text);
    const auto* value = parsed.ok() ? parsed->member("index") : nullptr;
    return value && value->integer() ? *value->integer() : -1;
}

class GamePadControlTest : public testing::Test {
protected:
    // The manager is one shared object for the whole process, so the fixture installs its own fake
    // controllers and a reporter that does nothing.
    void SetUp() override {
        manager.setConnectReporter([](int64_t) {});
        manager.setGameControllers(controllers);
    }
    // The shared manager outlives the fixture; without this reset the next test would start with
    // this test's controllers and reporter.
    void TearDown() override {
        manager.setGameControllers(nullptr);
        manager.setConnectReporter(nullptr);
    }
    // The send function holds a reference to the vector, so the vector must outlive the session.
    // The tests declare it first, which destroys it last.
    std::shared_ptr<GamePadControlViewModel> session(std::vector<std::string>& sent) {
        auto model = GamePadControlViewModel::make();
        model->sendContent = [&sent](const std::string& text) { sent.push_back(text); };
        return model;
    }

    ExternalDeviceManager& manager = ExternalDeviceManager::shared();
    std::shared_ptr<FakeGameControllers> controllers = std::make_shared<FakeGameControllers>();
};

// Ids 1, 2 and 3 take slots 0, 1 and 2. Three connects and one disconnect make four messages, and
// unplugging id 2 withdraws index 1.
TEST_F(GamePadControlTest, PluggedSlotsAreAnnouncedAndWithdrawn) {
    std::vector<std::string> sent;
    auto model = session(sent);
    controllers->plug(pad(1));
    controllers->plug(pad(2));
    controllers->plug(pad(3));
    controllers->unplug(2);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(action(sent[3]), "gpd_disconnect");
    EXPECT_EQ(index(sent[3]), 1);
    sent.clear();
    model->gamePadConnectToAll();
    model->gamePadDisConnectToAll();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(action(sent[0]), "gpd_connect");
    // Slot 1 is skipped and id 3 keeps index 2: slots are not renumbered when a pad in the middle
    // goes. The first two entries are connects, the last two disconnects.
    EXPECT_THAT((std::vector<int64_t>{index(sent[0]), index(sent[1]), index(sent[2]), index(sent[3])}),
                ElementsAre(0, 2, 0, 2));
    EXPECT_EQ(action(sent[2]), "gpd_disconnect");
}

TEST_F(GamePadControlTest, StateChangesGoAsUpdatesAndNothingWithoutASendFunction) {
    std::vector<std::string> sent;
    auto model = session(sent);
    controllers->plug(pad(1));
    sent.clear();
    // The pad gets input data and the manager's callback is then called directly, so the single
    // message comes from this one button change.
    manager.gamePads.begin()->second->currentInputData.emplace();
    manager.keyButtonCallBack(*manager.gamePads.begin()->second, GamePadButton{}, GamePadButtonValue{true});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(action(sent[0]), "gpd_update");
    model->sendContent = nullptr;
    // With no send function the announcement is dropped quietly, and the count stays at 1.
    model->gamePadConnectToAll();
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(GamePadControlTest, TheNewestSessionGetsTheEventsAndGivesThemBackWhenItCloses) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    auto older = session(first);
    auto newer = session(second);
    controllers->plug(pad(1));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.size(), 1u);
    // Destroying the newer session is what hands the callbacks back, so the second pad is
    // announced to the older one.
    newer.reset();
    controllers->plug(pad(2));
    EXPECT_EQ(first.size(), 1u);
    older.reset();
    // The last session to close leaves no callback behind in the shared manager.
    EXPECT_FALSE(manager.connectCallBack);
}

} // namespace

namespace {

// The program's controllers, from their source: nothing polls for a controller before the first session.
class GamePadControllersStartTest : public testing::Test {
protected:
    void SetUp() override {
        manager.setConnectReporter([](int64_t) {});
        manager.setGameControllers(nullptr);
        // Only the source is registered here. The counter shows when, and how often, the manager
        // asks it for controllers.
        manager.setGameControllersSource([this] {
            ++starts;
            return controllers;
        });
    }
    void TearDown() override {
        // The source captures the fixture, so it must be removed before the fixture is destroyed.
        manager.setGameControllersSource(nullptr);
        manager.setGameControllers(nullptr);
        manager.setConnectReporter(nullptr);
    }

    ExternalDeviceManager& manager = ExternalDeviceManager::shared();
    std::shared_ptr<FakeGameControllers> controllers = std::make_shared<FakeGameControllers>();
    int starts = 0;
};

TEST_F(GamePadControllersStartTest, TheFirstSessionStartsTheControllersWhichOutliveIt) {
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(manager.hasGameControllers());

    std::vector<std::string> sent;
    auto first = GamePadControlViewModel::make();
    first->sendContent = [&sent](const std::string& text) { sent.push_back(text); };
    // Making the session is enough to start the controllers; nothing has been plugged yet.
    EXPECT_EQ(starts, 1);
    controllers->plug(pad(1));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(action(sent[0]), "gpd_connect");

    // Tracked whether or not a session is open; a later session finds them running.
    first.reset();
    EXPECT_TRUE(manager.hasGameControllers());
    EXPECT_EQ(manager.gamePads.size(), 1u);
    auto second = GamePadControlViewModel::make();
    // The second session finds the controllers in place, so the source isn't asked again and the
    // count stays at 1.
    EXPECT_EQ(starts, 1);
}

} // namespace
