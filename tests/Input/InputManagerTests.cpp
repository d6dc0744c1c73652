#include "Input/Core/InputManager.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using input::DisplayInfo;
using input::DisplaySize;
using input::InputManager;

const char* const kEveryKind[] = {
    R"({"action":"kbd_press","key":0})",
    R"({"action":"mouse_press","button":1})",
    R"({"action":"mouse_scroll","delta_x":0,"delta_y":1})",
    R"({"action":"mouse_move_absolute","abs_x":1,"abs_y":1})",
    R"({"action":"mouse_move_relative","delta_x":1,"delta_y":1})",
    R"({"action":"mouse_move_variety_relative","rel_x":1,"rel_y":1})",
};

TEST(InputManager, TheProcessWideInstanceIsOne) {
    EXPECT_EQ(&InputManager::GetInstance(), &InputManager::GetInstance());
    const int32_t id = input::RegisterDevice(true, 3);
    EXPECT_GE(id, 0);
    EXPECT_EQ(input::GetLabelByKeyCode(id, 55), "WINDOW");
    EXPECT_EQ(input::RemoveDevice(id), input::kResultOk);
    EXPECT_EQ(input::RemoveDevice(id), input::kUnknownDevice);
}

TEST(InputManager, NothingConvertsBeforeTheSourceHasADisplaySize) {
    InputManager manager;
    const int32_t mac = manager.RegisterDevice(true, 3);
    const int32_t windows = manager.RegisterDevice(false, 0);
    for (const char* text : kEveryKind)
        EXPECT_EQ(manager.TransformEvent(mac, windows, text), "") << text;

    // Only the width counts as the "set" mark.
    manager.SetDisplayInfo(mac, DisplaySize{1920, input::kUnset}, DisplaySize{});
    EXPECT_EQ(manager.TransformEvent(mac, windows, kEveryKind[0]), R"({"action":"kbd_press","key":65})");
    // Positions still need a usable size; they are dropped, keys and buttons are not.
    EXPECT_EQ(manager.TransformEvent(mac, windows, kEveryKind[3]), "");
}

TEST(InputManager, OnlyALocalSourceConvertsToAKnownTarget) {
    InputManager manager;
    const int32_t mac = manager.RegisterDevice(true, 3);
    const int32_t windows = manager.RegisterDevice(false, 0);
    manager.SetDisplayInfo(mac, {1920, 1080}, {1920, 1080});
    manager.SetDisplayInfo(windows, {1920, 1080}, {1920, 1080});
    const char* press = R"({"action":"kbd_press","key":0})";
    EXPECT_EQ(manager.TransformEvent(mac, windows, press), R"({"action":"kbd_press","key":65})");
    EXPECT_EQ(manager.TransformEvent(windows, mac, press), "");
    EXPECT_EQ(manager.TransformEvent(mac, 77, press), "");
    EXPECT_EQ(manager.TransformEvent(mac, mac, press), ""); // no Mac target transformer

    manager.RemoveDevice(windows);
    EXPECT_EQ(manager.TransformEvent(mac, windows, press), "");
}

TEST(InputManager, DisplayInfoOfKnownAndUnknownDevices) {
    InputManager manager;
    const int32_t id = manager.RegisterDevice(true, 3);
    const DisplayInfo unset{};
    EXPECT_EQ(manager.GetDisplayInfo(id), unset);
    EXPECT_EQ(manager.SetDisplayInfo(id, {1920, 1080}, {1920, 1080}), input::kResultOk);
    EXPECT_EQ(manager.GetDisplayInfo(id), (DisplayInfo{{1920, 1080}, {1920, 1080}}));
    EXPECT_EQ(manager.GetDisplayInfo(id + 1), unset);
    EXPECT_EQ(manager.SetClickableRegion(id + 1, {}, {}, {}, {}), input::kUnknownDevice);
    EXPECT_EQ(manager.SetDisplayInfo(id + 1, {}, {}), input::kUnknownDevice);
}

TEST(InputManager, KeyCodeConversionBetweenDevices) {
    InputManager manager;
    const int32_t windowsA = manager.RegisterDevice(true, 0);
    const int32_t windowsB = manager.RegisterDevice(false, 0);
    const int32_t android = manager.RegisterDevice(true, 1);
    const int32_t ios = manager.RegisterDevice(false, 2);
    const int32_t mac = manager.RegisterDevice(true, 3);
    EXPECT_EQ(manager.ConvertKeyCode(windowsA, windowsB, 77), 77);
    EXPECT_EQ(manager.ConvertKeyCode(android, ios, 29), input::kNotSupported);
    EXPECT_EQ(manager.ConvertKeyCode(mac, windowsB, 55), 91);
    EXPECT_EQ(manager.ConvertKeyCode(mac, windowsB, 64), input::kNoKeyCode);
    EXPECT_EQ(manager.ConvertKeyCode(mac, 99, 0), input::kUnknownDevice);
    EXPECT_EQ(manager.ConvertKeyCode(99, windowsB, 0), input::kUnknownDevice);
}

TEST(InputManager, LabelLookupsGoThroughTheDevicePlatform) {
    InputManager manager;
    const int32_t mac = manager.RegisterDevice(true, 3);
    const int32_t windows = manager.RegisterDevice(false, 0);
    EXPECT_EQ(manager.GetLabelByKeyCode(mac, 0), "A");
    EXPECT_EQ(manager.GetLabelByKeyCode(windows, 0), "UNKNOWN");
    EXPECT_EQ(manager.GetLabelByButtonCode(windows, 16), "MOUSE_TERTIARY");
    EXPECT_EQ(manager.GetKeyCodeByLabel(windows, "WINDOW"), 91);
    EXPECT_EQ(manager.GetButtonCodeByLabel(mac, "MOUSE_TERTIARY"), 4);
    EXPECT_EQ(manager.GetLabelByKeyCode(9, 0), "");
    EXPECT_EQ(manager.GetLabelByButtonCode(9, 1), "");
    EXPECT_EQ(manager.GetKeyCodeByLabel(9, "A"), input::kNoKeyCode);
    EXPECT_EQ(manager.GetButtonCodeByLabel(9, "MOUSE_PRIMARY"), input::kNoButtonCode);
    EXPECT_EQ(manager.LoadConfig(9, "/nonexistent"), "");
    EXPECT_EQ(manager.SaveConfig(9, "/nonexistent", "{}"), input::kUnknownDevice);
}

// Raw pointer input is converted on a worker while the main thread registers and removes devices; the worker
// must always see a consistent table. Run under ThreadSanitizer to check for races.
TEST(InputManager, ConversionsRunWhileDevicesComeAndGo) {
    InputManager manager;
    const int32_t mac = manager.RegisterDevice(true, 3);
    const int32_t windows = manager.RegisterDevice(false, 0);
    manager.SetDisplayInfo(mac, {1920, 1080}, {1920, 1080});
    manager.SetClickableRegion(mac, {0, 0}, {1920, 0}, {1920, 1080}, {0, 1080});

    std::atomic<bool> done{false};
    std::atomic<bool> churning{false};
    std::atomic<int> wrong{0};
    std::thread worker([&] {
        // A worker that finished before the main thread got going would overlap nothing.
        while (!churning)
            std::this_thread::yield();
        const std::string expected = R"({"action":"mouse_move_absolute","abs_x":0.5,"abs_y":0.5})";
        for (int i = 0; i < 5000; ++i) {
            if (manager.TransformEvent(mac, windows, R"({"action":"mouse_move_absolute","abs_x":960,"abs_y":540})") !=
                expected)
                wrong.fetch_add(1);
        }
        done = true;
    });
    std::vector<int32_t> churned;
    do {
        const int32_t local = manager.RegisterDevice(true, 3);
        const int32_t remote = manager.RegisterDevice(false, 0);
        manager.SetDisplayInfo(local, {800, 600}, {800, 600});
        (void)manager.TransformEvent(local, remote, R"({"action":"kbd_press","key":0})");
        manager.RemoveDevice(local);
        manager.RemoveDevice(remote);
        churned.push_back(local);
        churning = true;
    } while (!done);
    worker.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_FALSE(churned.empty());
}

} // namespace
