#include "Input/Core/InputManager.h"
#include "Input/InputManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Bridge = ::InputManager;
using input::DisplaySize;

TEST(Bridge, EachWindowRegistersItsOwnPairOfDevices) {
    input::InputManager native;
    Bridge first(native);
    Bridge second(native);
    EXPECT_EQ(first.localeDeviceID(), 0);
    EXPECT_EQ(first.remoteDeviceID(), 0);
    first.registerDevice();
    second.registerDevice();
    EXPECT_EQ(first.localeDeviceID(), 0);
    EXPECT_EQ(first.remoteDeviceID(), 1);
    EXPECT_EQ(second.localeDeviceID(), 2);
    EXPECT_EQ(second.remoteDeviceID(), 3);
    EXPECT_EQ(first.GetLabelByKeyCode(0), "A");                               // the local device is a Mac
    EXPECT_EQ(first.GetLabelByKeyCode(0, first.remoteDeviceID()), "UNKNOWN"); // the remote one Windows
}

TEST(Bridge, AKeyPressConvertsOnceTheDisplaySizeIsKnown) {
    input::InputManager native;
    Bridge bridge(native);
    bridge.registerDevice();
    const char* press = R"({"action":"kbd_press","key":0})";
    EXPECT_EQ(bridge.transformEvent(press), "");
    bridge.setDisplayInfoForSize({1280, 720}, 0, 2.0);
    EXPECT_EQ(bridge.transformEvent(press), R"({"action":"kbd_press","key":65})");
}

TEST(Bridge, RemovedDevicesKeepTheirIdsAndConvertNothing) {
    input::InputManager native;
    Bridge bridge(native);
    bridge.registerDevice();
    bridge.setDisplayInfoForSize({1280, 720}, 1, 1.0);
    bridge.removeDevice();
    EXPECT_EQ(bridge.localeDeviceID(), 0);
    EXPECT_EQ(bridge.remoteDeviceID(), 1);
    EXPECT_EQ(bridge.transformEvent(R"({"action":"kbd_press","key":0})"), "");
    bridge.removeDevice();
    EXPECT_EQ(native.RemoveDevice(0), input::kUnknownDevice);
    Bridge next(native);
    next.registerDevice();
    EXPECT_EQ(next.localeDeviceID(), 2);
}

TEST(Bridge, DisplaySizeIsScaledAndCutTowardZero) {
    struct Case {
        double width, height;
        int32_t renderMode;
        double scale;
        DisplaySize expected;
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {1280.7, 720.2, 0, 2.0, {2561, 1440}},
        {1280.7, 720.2, 1, 2.0, {1280, 720}},
        {1280.7, 720.2, 1, 0.5, {1280, 720}},
        {1280.7, 720.2, 0, 1.0, {1280, 720}},
        // Beyond the 32-bit range the values stick to its ends instead of being undefined.
        {1e12, -1e12, 0, 1.0, {2147483647, std::numeric_limits<int32_t>::min()}},
        {kNaN, 100, 0, 1.0, {0, 100}},
        {100, 100, 0, kNaN, {0, 0}},
    };
    for (const Case& c : cases) {
        input::InputManager native;
        Bridge bridge(native);
        bridge.registerDevice();
        bridge.setDisplayInfoForSize({c.width, c.height}, c.renderMode, c.scale);
        EXPECT_EQ(native.GetDisplayInfo(bridge.localeDeviceID()), (input::DisplayInfo{c.expected, c.expected}))
            << c.width << "x" << c.height << " mode " << c.renderMode << " scale " << c.scale;
    }
}

TEST(Bridge, ClickableRegionFromTopLeftAndSize) {
    input::InputManager native;
    Bridge bridge(native);
    bridge.registerDevice();
    bridge.setDisplayInfoForSize({200, 100}, 1, 1.0);
    bridge.setDisplayClickableRegion(10, 20, {100.9, 50.5});
    const Bridge::Rect region = bridge.clickableRegion();
    EXPECT_EQ(region.x, 20);
    EXPECT_EQ(region.y, 10);
    EXPECT_EQ(region.width, 100);
    EXPECT_EQ(region.height, 50);
    // Corners (20, 10), (120, 10), (120, 60), (20, 60): their edges map to 0.0 and 1.0.
    EXPECT_EQ(bridge.transformEvent(R"({"action":"mouse_move_absolute","abs_x":120,"abs_y":10})"),
              R"({"action":"mouse_move_absolute","abs_x":1.0,"abs_y":0.0})");
    EXPECT_EQ(bridge.transformEvent(R"({"action":"mouse_move_absolute","abs_x":20,"abs_y":60})"),
              R"({"action":"mouse_move_absolute","abs_x":0.0,"abs_y":1.0})");
    EXPECT_EQ(bridge.transformEvent(R"({"action":"mouse_move_absolute","abs_x":121,"abs_y":60})"), "");

    // A region whose far edge lies beyond the 32-bit range is clamped, not wrapped.
    bridge.setDisplayClickableRegion(0, 2147483000, {10000, 10});
    EXPECT_EQ(bridge.clickableRegion().width, 647);
    EXPECT_EQ(bridge.transformEvent(R"({"action":"mouse_move_absolute","abs_x":2147483647,"abs_y":10})"),
              R"({"action":"mouse_move_absolute","abs_x":1.0,"abs_y":1.0})");
}

TEST(Bridge, LabelLookupsOfAnUnknownDevice) {
    input::InputManager native;
    Bridge bridge(native);
    EXPECT_EQ(bridge.GetKeyCodeByLabel("A", 40), input::kNoKeyCode);
    EXPECT_EQ(bridge.GetButtonCodeByLabel("MOUSE_PRIMARY", 40), input::kNoButtonCode);
    EXPECT_EQ(bridge.GetLabelByKeyCode(0, 40), "");
    EXPECT_EQ(bridge.GetLabelByButtonCode(1, 40), "");
    bridge.registerDevice();
    EXPECT_EQ(bridge.GetKeyCodeByLabel("WINDOW"), 55);
    EXPECT_EQ(bridge.GetButtonCodeByLabel("MOUSE_BACK"), 8);
    EXPECT_EQ(bridge.GetLabelByButtonCode(16), "MOUSE_FORWARD");
}

} // namespace
