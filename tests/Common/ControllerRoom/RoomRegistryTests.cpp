#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Helper/NotificationNames.h"
#include "Platform/NotificationCenter.h"
#include "tests/Common/ControllerRoom/RoomTestSupport.h"

namespace {

class RoomRegistryTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        registry().signOut();
        service.autoReply = [](const API& target) { return FakeRoomService::room("token-" + target.path()); };
    }
    void TearDown() override {
        registry().signOut();
        RoomTest::TearDown();
    }
    static ControllerRoomManager& registry() { return ControllerRoomManager::shared(); }
    static void select(const std::string& deviceId) {
        registry().currentSelectDeviceId = deviceId;
        registry().switchTo(deviceId);
        testLoop().drain();
    }
};

TEST_F(RoomRegistryTest, SwitchingLetsIdleRoomsGoAndPreLogsTheSelectedOne) {
    select("A");
    auto a = registry().room("A");
    ASSERT_TRUE(a);
    EXPECT_NE(a->connectionHandle(), 0u);
    EXPECT_EQ(a->connectType(), ControllerConnectRoomType::control);

    select("B");
    EXPECT_EQ(a->connectionHandle(), 0u);
    EXPECT_EQ(registry().room("A"), a);
    ASSERT_TRUE(registry().room("B"));
    EXPECT_NE(registry().room("B")->connectionHandle(), 0u);
    EXPECT_EQ(engine().count("exitRoom"), 1u);

    // A selection already switched to is not handled again.
    registry().switchTo("B");
    EXPECT_EQ(service.requests.size(), 2u);
}

TEST_F(RoomRegistryTest, ARoomInUseStaysLoggedIn) {
    select("A");
    auto window = std::make_shared<RecordingRoomDelegate>();
    registry().room("A")->registerDelegate(window);
    select("B");
    EXPECT_NE(registry().room("A")->connectionHandle(), 0u);
}

TEST_F(RoomRegistryTest, AnEmptySelectionIsStoredAndNothingElse) {
    select("");
    EXPECT_EQ(registry().currentConnectDeviceId, "");
    EXPECT_TRUE(registry().connectRoomMap.empty());
    EXPECT_TRUE(service.requests.empty());
}

TEST_F(RoomRegistryTest, AssistanceRoomsAreSharedAndDroppedWhenUnused) {
    auto first = registry().assistRoom("X", "1111");
    auto window = std::make_shared<RecordingRoomDelegate>();
    first->registerDelegate(window);
    auto second = registry().assistRoom("X", "2222");
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->assistPassCode(), "2222");
    EXPECT_EQ(second->connectType(), ControllerConnectRoomType::assist);

    window.reset();
    (void)registry().assistRoom("Y", "3333");
    EXPECT_FALSE(registry().room("X"));
    EXPECT_TRUE(registry().room("Y"));

    // A control room is never dropped that way.
    select("C");
    (void)registry().assistRoom("Z", "4444");
    EXPECT_TRUE(registry().room("C"));
}

TEST_F(RoomRegistryTest, SignOutLeavesEveryRoom) {
    select("A");
    auto a = registry().room("A");
    NotificationCenter::defaultCenter().post(NotificationName::didLogOutNotification);
    testLoop().drain();
    EXPECT_TRUE(registry().connectRoomMap.empty());
    EXPECT_EQ(registry().currentSelectDeviceId, std::nullopt);
    EXPECT_EQ(a->connectionHandle(), 0u);
    EXPECT_EQ(engine().count("exitRoom"), 1u);
}

} // namespace
