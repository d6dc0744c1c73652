// The card's looks as the views draw them: middle-shortening, the wallpaper and chip by status, the device count and
// the pin badge.

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceCardLooks.h"
#include "Resources/Localizable.h"

#include <gtest/gtest.h>

using namespace HomeDeviceCardLooks;

namespace {

// Ten points a character, one a dot: proportional, as real fonts are.
double tenPerCharacter(const std::string& text) {
    double width = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and add no width, so a three-byte character
    // such as 书 counts 10 once, not 30.
    for (unsigned char c : text) {
        if (c == '.')
            width += 1;
        else if ((c & 0xC0) != 0x80)
            width += 10;
    }
    return width;
}

// The controller's name and platform land in two separate records: the alias in participantsInfo,
// the platform in connectByOtherInfo. Left at their defaults both stay unset, so a test can tell
// "nobody recorded" from platform 0.
std::shared_ptr<DeviceModel> deviceIn(DeviceLocalStatus status, std::string controller = "",
                                      std::optional<std::int64_t> controllerPlatform = std::nullopt) {
    auto device = std::make_shared<DeviceModel>();
    device->deviceID = "d";
    device->localStatus = status;
    if (!controller.empty()) {
        ParticipantsInfo participant;
        participant.alias = controller;
        device->participantsInfo.push_back(participant);
    }
    if (controllerPlatform) {
        ParticipantsInfo other;
        other.platform = *controllerPlatform;
        device->connectByOtherInfo = other;
    }
    return device;
}

} // namespace

TEST(HomeDeviceCardLooks, ShortenedInMiddle) {
    struct Case {
        std::string text;
        double maxWidth;
        std::string expected;
    };
    // The limit is inclusive: "Office" has 6 characters, measures 60 and fits 60. A longer text
    // keeps the same number of characters on both sides of the dots, so each step costs 20: three
    // a side make 63, four make 83.
    const std::vector<Case> cases = {
        {"Office", 60, "Office"},                        // fits exactly
        {"W", 5, "W"},                                   // one character is never shortened
        {"abcdefghij", 70, "abc...hij"},                 // 63 fits, "abcd...ghij" (83) does not
        {"abcdefghij", 2, "..."},                        // even "..." (3) is too wide
        {"abcdefghij", 95, "abcd...ghij"},               // every candidate fits: the longest, not the 100-wide text
        {"书房的电脑很长的名字", 70, "书房的...的名字"}, // whole characters, never half a code point
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortenedInMiddle(c.text, tenPerCharacter, c.maxWidth), c.expected) << c.text << " " << c.maxWidth;
}

TEST(HomeDeviceCardLooks, WallpaperByStatus) {
    // The device is a temporary that is gone after this statement, so the look must own its
    // values; the checks below read them later.
    const auto online = wallpaperLook(deviceIn(DeviceLocalStatus::online).get(), tenPerCharacter);
    ASSERT_TRUE(online);
    EXPECT_TRUE(online->onlineBadgeShown);
    EXPECT_FALSE(online->connectBlockShown);
    EXPECT_EQ(online->mask, StatusMask::clear);

    const auto offlineDevice = deviceIn(DeviceLocalStatus::offline);
    // A missing device must look exactly like an offline one. offlineDevice has a name of its own
    // because the list holds raw pointers and keeps nothing alive.
    for (const DeviceModel* device : std::vector<const DeviceModel*>{nullptr, offlineDevice.get()}) {
        const auto offline = wallpaperLook(device, tenPerCharacter);
        ASSERT_TRUE(offline);
        EXPECT_FALSE(offline->onlineBadgeShown);
        EXPECT_FALSE(offline->connectBlockShown);
        EXPECT_EQ(offline->mask, StatusMask::offline);
    }

    // No look at all means that the card stays as it was: the view goes on drawing the previous
    // state while the device is in beConnect.
    EXPECT_FALSE(wallpaperLook(deviceIn(DeviceLocalStatus::beConnect).get(), tenPerCharacter));

    const auto local = wallpaperLook(deviceIn(DeviceLocalStatus::hasConnectByLocal, "MacBook").get(), tenPerCharacter);
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->connectBlockShown);
    EXPECT_EQ(local->mask, StatusMask::used);
    EXPECT_EQ(local->connectIcon, "home_device_connect_icon");
    EXPECT_EQ(local->connectTitle, Localizable::Home::Device::beLocalControlle("MacBook"));
    EXPECT_EQ(local->highlighted, Localizable::Home::Device::local() + "MacBook");
    EXPECT_EQ(local->buttonTitle, Localizable::HomeView::ComputerCard::Show::window());

    // Held from an Android TV with a long name: the TV icon, the take-over button, the name cut to 200 points.
    const std::string longName(30, 'x');
    // Thirty characters measure 300. Nine a side give 90 + 3 + 90 = 183, within 200; ten a side
    // would need 203. The title is then built from this cut name, not from the full one.
    const auto tv = wallpaperLook(deviceIn(DeviceLocalStatus::hasConnectByOther, longName, 5).get(), tenPerCharacter);
    ASSERT_TRUE(tv);
    EXPECT_EQ(tv->connectIcon, "home_device_connect_icon_tv");
    EXPECT_EQ(tv->buttonTitle, Localizable::Home::Device::takeOverRemoteController());
    EXPECT_EQ(tv->highlighted, std::string(9, 'x') + "..." + std::string(9, 'x'));
    EXPECT_EQ(tv->connectTitle, Localizable::Home::Device::beRemoteControlle(tv->highlighted));
}

TEST(HomeDeviceCardLooks, ControllerPlatformIcons) {
    // Code 9 has no icon of its own and falls back to the Windows one, so an unknown platform
    // still gets a picture.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "home_device_connect_icon_win"},    {1, "home_device_connect_icon_win"},
        {2, "home_device_connect_icon_mobile"}, {3, "home_device_connect_icon_mobile"},
        {4, "home_device_connect_icon_mac"},    {5, "home_device_connect_icon_tv"},
        {9, "home_device_connect_icon_win"},
    };
    for (const auto& [platform, icon] : cases)
        EXPECT_EQ(connectIconForPlatform(platform), icon) << platform;
    // No controller recorded counts as code 0.
    EXPECT_EQ(wallpaperLook(deviceIn(DeviceLocalStatus::hasConnectByOther).get(), tenPerCharacter)->connectIcon,
              "home_device_connect_icon_win");
}

TEST(HomeDeviceCardLooks, ChipAndFileTransferButton) {
    // A null device is drawn as offline and cannot transfer files, so a view without a device can
    // pass its pointer on as it is.
    EXPECT_EQ(chipLook(nullptr)->text, Localizable::Choose::Device::offline());
    EXPECT_FALSE(fileTransferEnabled(nullptr));
    EXPECT_EQ(chipLook(deviceIn(DeviceLocalStatus::hasConnectByOther).get())->dot, "color-choose-device-employ");
    EXPECT_EQ(chipLook(deviceIn(DeviceLocalStatus::hasConnectByLocal).get())->text,
              Localizable::Choose::Device::connect());
    // beConnect keeps the chip; only the button follows.
    EXPECT_FALSE(chipLook(deviceIn(DeviceLocalStatus::beConnect).get()));
    EXPECT_TRUE(fileTransferEnabled(deviceIn(DeviceLocalStatus::beConnect).get()));
    EXPECT_FALSE(fileTransferEnabled(deviceIn(DeviceLocalStatus::offline).get()));
}

TEST(HomeDeviceCardLooks, DeviceCount) {
    // Negative totals are clamped to 0. A single digit is printed as it is, and 10 is the first
    // total that becomes 9+.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {-1, "(0)"}, {0, "(0)"}, {9, "(9)"}, {10, "(9+)"}, {120, "(9+)"}};
    for (const auto& [total, label] : cases)
        EXPECT_EQ(deviceCountLabel(total), label) << total;
}

TEST(HomeDeviceCardLooks, PinBadge) {
    // The first argument says whether the item is pinned now. A press on a pinned badge asks for
    // unpinning; the same press on an unpinned one changes the color but sends no unpin.
    EXPECT_EQ(pinLook(true, PinState::pressed).color, "color-home-device-on-pin-click");
    EXPECT_TRUE(pinLook(true, PinState::pressed).sendsUnpin);
    EXPECT_EQ(pinLook(false, PinState::pressed).color, "color-home-device-un-pin-click");
    EXPECT_FALSE(pinLook(false, PinState::pressed).sendsUnpin);
    EXPECT_DOUBLE_EQ(pinLook(false, PinState::hover).alpha, 0.9);
    EXPECT_DOUBLE_EQ(pinLook(false, PinState::normal).alpha, 0.8);
}

TEST(HomeDeviceCardLooks, ShortcutsOfABusyOrMissingDevice) {
    EXPECT_FALSE(shortcutIsLive(nullptr));
    // The mask has three answers: true, false and nullopt. An empty optional does not equal false,
    // so beConnect stays distinct from a device that is online.
    EXPECT_EQ(shortcutOfflineMask(nullptr), true);
    EXPECT_FALSE(shortcutIsLive(deviceIn(DeviceLocalStatus::beConnect).get()));
    EXPECT_EQ(shortcutOfflineMask(deviceIn(DeviceLocalStatus::beConnect).get()), std::nullopt);
    EXPECT_TRUE(shortcutIsLive(deviceIn(DeviceLocalStatus::hasConnectByOther).get()));
    EXPECT_EQ(shortcutOfflineMask(deviceIn(DeviceLocalStatus::online).get()), false);
}

TEST(HomeDeviceMoreMenu, OpensThirtySixLeftAndThirteenBelowTheMoreAreaInTheSuperview) {
    // The area is in the panel's coordinates and the panel in its superview's, with y growing
    // upwards, so "below" means a smaller y. Second row: x = 540 + 40 - 36 = 544 and y = 20 + 60 -
    // 13 = 67. The first row shows that negative results are not clamped.
    struct Case {
        Ruvane::Rect area;
        Ruvane::Rect panel;
        Ruvane::Point origin;
    };
    const Case cases[] = {
        {{0, 0, 80, 32}, {0, 0, 1020, 580}, {-36, -13}},
        // The panel at 40 from the left and 60 from the bottom; its area low on the panel: the menu goes below it.
        {{540, 20, 80, 32}, {40, 60, 1020, 580}, {544, 67}},
        // Only the origin counts, not the area's size.
        {{540, 20, 10, 300}, {40, 60, 1020, 580}, {544, 67}},
    };
    for (const auto& c : cases) {
        const auto origin = moreMenuOrigin(c.area, c.panel);
        EXPECT_EQ(origin, c.origin) << origin.x << "," << origin.y;
    }
}
