#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The local game controllers: connection events (controllers present at start arrive the same way), every element
// change, player slots and rumble. Events arrive on the main thread.
class GameControllers {
public:
    enum class Family { others, xbox, dualShock, dualSense };
    // One element of the extended gamepad layout.
    enum class Element {
        buttonA,
        buttonB,
        buttonX,
        buttonY,
        menu,
        options,
        home,
        leftTrigger,
        rightTrigger,
        leftShoulder,
        rightShoulder,
        directionPad,
        leftThumbstick,
        leftThumbButton,
        rightThumbstick,
        rightThumbButton,
        paddle1,
        paddle2,
        paddle3,
        paddle4,
        share,
        touchpadButton,
        touchpadFirst,
        touchpadSecond,
    };
    struct Controller {
        int id = 0;
        std::optional<int> playerIndex;
        std::string vendorName;
        std::string productCategory;
        Family family = Family::others;
        bool hasExtendedProfile = false;
    };
    // The whole state of a controller: buttons pressed, triggers 0…1, axes −1…1 with y up.
    struct Snapshot {
        bool a = false, b = false, x = false, y = false, menu = false, options = false, home = false;
        bool leftShoulder = false, rightShoulder = false, leftThumbButton = false, rightThumbButton = false;
        double directionX = 0, directionY = 0;
        float leftTrigger = 0, rightTrigger = 0;
        double leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    };
    struct Listener {
        std::function<void(const Controller&)> connected;
        std::function<void(const Controller&)> disconnected;
        std::function<void(int id, Element element, bool pressed, float value)> button;
        std::function<void(int id, Element element, float value)> trigger;
        std::function<void(int id, Element element, double x, double y)> axes;
    };

    virtual ~GameControllers() = default;

    virtual void setListener(Listener listener) = 0;
    virtual void setPlayerIndex(int id, int playerIndex) = 0;
    [[nodiscard]] virtual std::optional<Snapshot> snapshot(int id) const = 0;
    [[nodiscard]] virtual bool hasRumble(int id) const = 0;
    // Both motors at once, 0…65535 each, for `milliseconds`; a later call replaces an earlier one.
    virtual bool rumble(int id, uint16_t leftMotor, uint16_t rightMotor, uint32_t milliseconds) = 0;
};
