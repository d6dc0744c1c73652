/*
 * Checks which callbacks a SpiltHomeViewModel raises for connectivity changes, sleep and wake, and
 * program notifications. Each test gets a fresh hub whose callback appends to a list, and a fake
 * power source forwarded to the workspace center. Events are posted, the test loop is drained so
 * that queued deliveries run, and the list is then compared with the expected types.
 */
#include "Common/Helper/NotificationNames.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeViewModel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PowerEvents.h"
#include "Platform/fake/FakePowerEvents.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

using Type = SpiltHomeViewModelCallbackType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SpiltHomeHubTest : public testing::Test {
protected:
    void SetUp() override {
        hub = SpiltHomeViewModel::make();
        hub->callbakck = [this](Type type) { raised.push_back(type); };
        PowerEvents::forwardToWorkspaceCenter(power, NotificationCenter::workspaceCenter());
    }
    void TearDown() override { power.cancel(); }

    static void connectivity(std::map<std::string, std::any> info) {
        NotificationCenter::defaultCenter().post(NetworkMonitor::connectivityStatusChanged, nullptr, std::move(info));
        testLoop().drain();
    }

    FakePowerEvents power;
    std::shared_ptr<SpiltHomeViewModel> hub;
    std::vector<Type> raised;
};

TEST_F(SpiltHomeHubTest, OnlyConnectivityComingBackReloads) {
    struct Case {
        const char* name;
        std::map<std::string, std::any> info;
        size_t reloads;
    };
    // A reload needs a Boolean old of false and a Boolean new of true. The last case stores the
    // integers 0 and 1, which std::any keeps as int, so they do not count as that change.
    const Case cases[] = {
        {"lost", {{"old", true}, {"new", false}}, 0},     {"came back", {{"old", false}, {"new", true}}, 1},
        {"unchanged", {{"old", true}, {"new", true}}, 0}, {"no old value", {{"new", true}}, 0},
        {"not Booleans", {{"old", 0}, {"new", 1}}, 0},
    };
    for (const auto& c : cases) {
        raised.clear();
        connectivity(c.info);
        EXPECT_EQ(raised.size(), c.reloads) << c.name;
        for (auto type : raised)
            EXPECT_EQ(type, Type::reloadData) << c.name;
    }
}

TEST_F(SpiltHomeHubTest, WakingReloadsOnceAfterASleepAndNotWithoutOne) {
    power.wake();
    testLoop().drain();
    // Drained first, so an empty list means the wake was ignored and not merely still queued.
    EXPECT_THAT(raised, IsEmpty());

    power.sleep();
    testLoop().drain();
    EXPECT_TRUE(hub->deviceIsSleep);
    power.wake();
    // The first wake uses up the sleep, so this second one adds no reload.
    power.wake();
    testLoop().drain();
    EXPECT_THAT(raised, ElementsAre(Type::reloadData));
    EXPECT_FALSE(hub->deviceIsSleep);
}

TEST_F(SpiltHomeHubTest, ProgramNotificationsBecomeTheirCallbacks) {
    auto& center = NotificationCenter::defaultCenter();
    center.post(NotificationName::updateOnlineParameterSuccessNotification);
    center.post(NotificationName::messageCenterUnreadMessageChange);
    center.post(NotificationName::refreshHomeData);
    center.post(NotificationName::homeUpdateCurrentDeviceNotification);
    testLoop().drain();
    // ElementsAre also checks the order: callbacks arrive in the order of the posts.
    EXPECT_THAT(raised, ElementsAre(Type::onlineParameterSuccess, Type::unreadMessageChange, Type::reloadData,
                                    Type::updateDeviceInfo));
}

TEST_F(SpiltHomeHubTest, AGoneHubHearsNothing) {
    // The callback captures the fixture and not the hub, so it does not keep the hub alive.
    hub.reset();
    NotificationCenter::defaultCenter().post(NotificationName::refreshHomeData);
    power.sleep();
    power.wake();
    testLoop().drain();
    EXPECT_THAT(raised, IsEmpty());
}

} // namespace
