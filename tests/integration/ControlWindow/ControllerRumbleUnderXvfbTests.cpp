// Controller rumble in a control window opened the way the program opens one (ControlDeviceProgramWiring), on a
// private X server against DevService and a simulated device: the device's rumble request reaches a virtual SDL
// controller that the program's own controller back-end found and gave to the session.
#include "AppDelegate/ProgramServicesInput.h"
#include "Common/ExternalDevice/GamePad/ExternalDeviceManager.h"
#include "Common/ExternalDevice/HapticFeedback/HapticFeedback.h"
#include "Common/Tools/JsonValue.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"
#include "tests/integration/VirtualGamepad.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// One call of the virtual controller's rumble, with SDL's time of it. SDL stops a rumble itself once its
// duration has passed, with a call of strengths 0.
struct MotorCall {
    Uint16 low = 0;
    Uint16 high = 0;
    Uint32 ticks = 0;
};

class ControllerRumbleUnderXvfb : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        // The virtual controller alone: no controller of the machine may answer in its place.
        setenv("SDL_JOYSTICK_HIDAPI", "0", 1);
        setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 1);
        calls().clear();
        HomeDesktopUnderXvfbTest::SetUp();
    }

    void closeWindows() override {
        for (int index = SDL_NumJoysticks() - 1; index >= 0; --index) {
            if (SDL_JoystickIsVirtual(index))
                SDL_JoystickDetachVirtual(index);
        }
        // Stops the program's controllers and SDL with them; the next test starts afresh.
        ExternalDeviceManager::shared().setGameControllers(nullptr);
    }

    static std::vector<MotorCall>& calls() {
        static std::vector<MotorCall> recorded;
        return recorded;
    }
    static std::mutex& callsMutex() {
        static std::mutex mutex;
        return mutex;
    }
    [[nodiscard]] static std::vector<MotorCall> motorCalls() {
        std::lock_guard lock(callsMutex());
        return calls();
    }

    static void attachVirtualController() {
        auto desc = virtualGamepad([](void*, Uint16 low, Uint16 high) {
            std::lock_guard lock(callsMutex());
            calls().push_back({low, high, SDL_GetTicks()});
            return 0;
        });
        ASSERT_GE(SDL_JoystickAttachVirtualEx(&desc), 0) << SDL_GetError();
    }

    // The slots the session announced to the device as plugged in.
    [[nodiscard]] std::vector<int> announcedSlots() const {
        std::vector<int> announced;
        for (const auto& received : device->received()) {
            if (received.channel != QuarnChannelControl || received.text.empty())
                continue;
            const auto parsed = JsonValue::parse(received.text);
            const auto* action = parsed ? parsed->member("action") : nullptr;
            if (!action || !action->string() || *action->string() != "gpd_connect")
                continue;
            const auto* index = parsed->member("index");
            announced.push_back(index && index->integer() ? int(*index->integer()) : -1);
        }
        return announced;
    }
};

TEST_F(ControllerRumbleUnderXvfb, TheDevicesRumbleRequestPlaysOnTheLocalControllerForHalfASecond) {
    // As the program does; its controllers start with the session, and the controller is plugged in after that.
    ProgramServicesInput::installGameControllers();
    EXPECT_FALSE(ExternalDeviceManager::shared().hasGameControllers());
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitWithTimers([] { return ExternalDeviceManager::shared().hasGameControllers(); }));
    attachVirtualController();
    ASSERT_TRUE(waitWithTimers([] { return ExternalDeviceManager::shared().gamePads.size() == 1; }));
    ASSERT_TRUE(waitWithTimers([&] { return !announcedSlots().empty(); }));
    EXPECT_THAT(announcedSlots(), testing::ElementsAre(0));
    ASSERT_TRUE(motorCalls().empty());

    constexpr int kLeft = 200;
    constexpr int kRight = 90;
    device->sendGamePadVibration(0, kLeft, kRight);
    // Played, then stopped by SDL once its duration is over.
    ASSERT_TRUE(waitWithTimers([] {
        const auto seen = motorCalls();
        return seen.size() >= 2 && seen.back().low == 0 && seen.back().high == 0;
    }));
    // Nothing more follows the stop.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    (void)waitWithTimers([&] { return std::chrono::steady_clock::now() >= settled; }, 5);

    const auto seen = motorCalls();
    ASSERT_EQ(seen.size(), 2u);
    // Strength 0…255 on the wire, 0…65535 in SDL: full scale stays full scale.
    EXPECT_EQ(seen[0].low, kLeft * 257);
    EXPECT_EQ(seen[0].high, kRight * 257);
    EXPECT_EQ(seen[1].low, 0);
    EXPECT_EQ(seen[1].high, 0);
    // SDL stops it at the first pump after the duration: never before, and soon after.
    const auto played = static_cast<int64_t>(seen[1].ticks) - static_cast<int64_t>(seen[0].ticks);
    const auto duration = static_cast<int64_t>(HapticFeedback::kPlayDuration * 1000);
    EXPECT_GE(played, duration);
    EXPECT_LT(played, duration + 1000);
}

} // namespace
