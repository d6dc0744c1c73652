// The More menu's items per device state and the routing of its titles; the row vocabulary's equality.

#include "Module/NowDevice/ViewModel/NowDeviceCellType.h"
#include "Module/NowDevice/ViewModel/NowDeviceMenuRules.h"
#include "Resources/Localizable.h"

#include <gtest/gtest.h>

namespace {

// Pins down the menu rules and the row type as plain value checks, without a view model. A table
// passes status, wake support and deletability to NowDeviceMenuRules::items and compares the whole
// result, then action maps titles back to menu actions. The last test covers the equality of
// NowDeviceCellType.
TEST(NowDeviceMenuRules, ItemsFollowTheDeviceStateWakeSupportAndWhetherItIsFree) {
    struct Case {
        DeviceLocalStatus status;
        bool canWake;
        bool canDelete;
        NowDeviceMenuItems items;
    };
    // The first flag is set only in the offline row without wake support, the second is clear in
    // both offline rows, and the fifth follows canDelete, which also picks the icon.
    const std::vector<Case> cases = {
        {DeviceLocalStatus::online, true, true, {false, true, true, true, true, "icon_device_remove"}},
        {DeviceLocalStatus::offline, true, true, {false, false, true, true, true, "icon_device_remove"}},
        {DeviceLocalStatus::offline, false, true, {true, false, true, true, true, "icon_device_remove"}},
        {DeviceLocalStatus::hasConnectByOther,
         false,
         false,
         {false, true, true, true, false, "icon_device_remove_disable"}},
        {DeviceLocalStatus::beConnect, true, true, {false, true, true, true, true, "icon_device_remove"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NowDeviceMenuRules::items(c.status, c.canWake, c.canDelete), c.items) << int(c.status);
}

// Routing compares title text, so the expected inputs come from Localizable itself; a text that
// matches no title gives none instead of failing.
TEST(NowDeviceMenuRules, TitlesRouteToTheirActions) {
    EXPECT_EQ(NowDeviceMenuRules::action(Localizable::NowDevice::More::restart()), NowDeviceMenuAction::restart);
    EXPECT_EQ(NowDeviceMenuRules::action(Localizable::NowDevice::More::rename()), NowDeviceMenuAction::rename);
    EXPECT_EQ(NowDeviceMenuRules::action(Localizable::NowDevice::More::remove()), NowDeviceMenuAction::remove);
    EXPECT_EQ(NowDeviceMenuRules::action(Localizable::NowDevice::wakeOnLan()), NowDeviceMenuAction::offlineBootGuide);
    EXPECT_EQ(NowDeviceMenuRules::action("Something else"), NowDeviceMenuAction::none);
}

// Equality ignores the carried controller: x and y differ in clientId yet compare equal under one
// kind, while the same x under two kinds does not.
TEST(NowDeviceCellType, RowsAreTheSameKindByIdentifierWhateverControllerTheyCarry) {
    using K = NowDeviceCellType::Kind;
    ParticipantsInfo x;
    x.clientId = "x";
    ParticipantsInfo y;
    y.clientId = "y";
    EXPECT_EQ(NowDeviceCellType(K::controlledDesc, x), NowDeviceCellType(K::controlledDesc, y));
    EXPECT_NE(NowDeviceCellType(K::controlledDesc, x), NowDeviceCellType(K::controlledSubDesc, x));
    EXPECT_EQ(NowDeviceCellType(K::wallPaperHeader).identifier(), "emptyHeader");
    EXPECT_NE(NowDeviceCellType(K::wallPaperHeader), NowDeviceCellType(K::wallPaper));
}

} // namespace
