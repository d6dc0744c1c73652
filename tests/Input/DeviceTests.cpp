#include "Input/CommonEvent/MouseButtonCommonEvent.h"
#include "Input/Device/DeviceRegistry.h"
#include "Input/Device/MacDevice.h"
#include "Input/Device/WindowsDevice.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using input::DeviceRegistry;

std::string file(const ScratchFolder& folder, const char* name) { return (folder / name).string(); }

TEST(DeviceRegistry, IdsGrowAcrossBothMapsAndAreNeverReused) {
    DeviceRegistry registry;
    EXPECT_EQ(registry.RegisterDevice(true, 3), 0);
    EXPECT_EQ(registry.RegisterDevice(false, 0), 1);
    EXPECT_EQ(registry.RegisterDevice(false, 4), input::kNotSupported);
    EXPECT_EQ(registry.RegisterDevice(true, -1), input::kNotSupported);
    EXPECT_EQ(registry.RegisterDevice(true, 1), 2);
    EXPECT_EQ(registry.RemoveDevice(2), input::kResultOk);
    EXPECT_EQ(registry.RemoveDevice(2), input::kUnknownDevice);
    EXPECT_EQ(registry.RegisterDevice(true, 2), 3);

    const auto devices = registry.read();
    EXPECT_EQ(devices.FindDevice(0)->platform(), 3);
    EXPECT_EQ(devices.FindDevice(1)->platform(), 0);
    EXPECT_EQ(devices.FindDevice(2), nullptr);
    EXPECT_EQ(devices.FindDevice(3)->platform(), 2);
}

TEST(DeviceRegistry, OnlyLocalDevicesParseAndOnlyRemoteOnesAdjust) {
    DeviceRegistry registry;
    const int32_t mac = registry.RegisterDevice(true, 3);
    const int32_t windows = registry.RegisterDevice(false, 0);
    const auto devices = registry.read();
    EXPECT_NE(devices.PreProcess(mac, R"({"action":"kbd_press","key":0})"), nullptr);
    EXPECT_EQ(devices.PreProcess(windows, R"({"action":"mouse_press","button":1})"), nullptr);
    EXPECT_EQ(devices.PreProcess(99, R"({"action":"kbd_press","key":0})"), nullptr);

    input::MouseButtonCommonEvent event(0, "mouse_press", 1);
    devices.PostProcess(mac, event);
    devices.PostProcess(windows, event);
    EXPECT_EQ(event.Serialize(), R"({"action":"mouse_press","button":1})");
}

TEST(DeviceRegistry, GeometryStartsUnsetAndIsReplacedWhole) {
    DeviceRegistry registry;
    const int32_t id = registry.RegisterDevice(true, 3);
    {
        const auto devices = registry.read();
        const input::Device* device = devices.FindDevice(id);
        EXPECT_EQ(device->displaySize(), (input::DisplaySize{input::kUnset, input::kUnset}));
        EXPECT_EQ(device->secondDisplaySize(), (input::DisplaySize{input::kUnset, input::kUnset}));
        EXPECT_TRUE(device->clickableRegion().hasUnsetCoordinate());
    }
    EXPECT_EQ(registry.SetDisplayInfo(id, {1920, 1080}, {1280, 720}), input::kResultOk);
    const input::ClickableRegion region{{input::Point{1, 2}, {3, 2}, {3, 4}, {1, 4}}};
    EXPECT_EQ(registry.SetClickableRegion(id, region), input::kResultOk);
    EXPECT_EQ(registry.SetDisplayInfo(42, {1, 1}, {1, 1}), input::kUnknownDevice);
    EXPECT_EQ(registry.SetClickableRegion(42, region), input::kUnknownDevice);

    const auto devices = registry.read();
    EXPECT_EQ(devices.FindDevice(id)->displaySize(), (input::DisplaySize{1920, 1080}));
    EXPECT_EQ(devices.FindDevice(id)->secondDisplaySize(), (input::DisplaySize{1280, 720}));
    EXPECT_EQ(devices.FindDevice(id)->clickableRegion(), region);
}

TEST(DeviceConfig, SavedTextIsIndentedAndLoadsBackCompact) {
    ScratchFolder folder;
    for (bool windows : {false, true}) {
        SCOPED_TRACE(windows);
        std::unique_ptr<input::Device> device;
        if (windows)
            device = std::make_unique<input::WindowsDevice>();
        else
            device = std::make_unique<input::MacDevice>();
        const std::string path = file(folder, windows ? "windows.json" : "mac.json");
        EXPECT_EQ(device->SaveConfig(path, R"({"a":1,"b":[1,2]})"), input::kResultOk);
        EXPECT_EQ(ScratchFolder::read(path), "{\n    \"a\": 1,\n    \"b\": [\n        1,\n        2\n    ]\n}");
        EXPECT_EQ(device->LoadConfig(path), R"({"a":1,"b":[1,2]})");
    }
}

TEST(DeviceConfig, UnreadableOrUnparsableFilesKeepTheDocument) {
    ScratchFolder folder;
    input::MacDevice device;
    EXPECT_EQ(device.SaveConfig(file(folder, "missing/config.json"), R"({"a":1})"), input::kFileNotWritable);
    EXPECT_FALSE(fs::exists(file(folder, "missing")));
    EXPECT_EQ(device.LoadConfig(file(folder, "absent.json")), "");

    const std::string broken = file(folder, "broken.json");
    std::ofstream(broken) << "not json";
    input::MacDevice fresh;
    EXPECT_EQ(fresh.LoadConfig(broken), "");

    // The document that parsed last stays, both when loading and when saving a text that does not parse.
    EXPECT_EQ(device.LoadConfig(broken), R"({"a":1})");
    const std::string saved = file(folder, "saved.json");
    EXPECT_EQ(device.SaveConfig(saved, "{oops"), input::kResultOk);
    EXPECT_EQ(ScratchFolder::read(saved), "{\n    \"a\": 1\n}");

    // A document that never parsed is written as null.
    input::MacDevice empty;
    EXPECT_EQ(empty.SaveConfig(saved, ""), input::kResultOk);
    EXPECT_EQ(ScratchFolder::read(saved), "null");
    EXPECT_EQ(empty.LoadConfig(saved), "");
}

TEST(DeviceConfig, AFullDiskIsReportedAsAFailure) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    input::MacDevice device;
    EXPECT_EQ(device.SaveConfig("/dev/full", R"({"a":1})"), input::kFileNotWritable);
}

TEST(DeviceRegistry, ConfigurationOfAnUnknownDevice) {
    ScratchFolder folder;
    DeviceRegistry registry;
    EXPECT_EQ(registry.SaveConfig(5, file(folder, "x.json"), "{}"), input::kUnknownDevice);
    EXPECT_EQ(registry.LoadConfig(5, file(folder, "x.json")), "");
    EXPECT_FALSE(fs::exists(file(folder, "x.json")));
}

} // namespace
