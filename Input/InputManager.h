#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace input {
class InputManager;
}

// The session's handle on the conversion layer, one per control window: it registers this Mac as the local source
// and the controlled computer as a remote Windows target, forwards the display geometry of the session's video and
// converts each captured input action. Conversions may come from a worker thread (raw pointer input in game mode)
// while the window registers and removes its devices on the main thread.
class InputManager final {
public:
    struct Size {
        double width = 0;
        double height = 0;
    };
    struct Rect {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };

    // Works on the process-wide conversion layer.
    InputManager();
    // Works on the given one (tests start from a fresh layer).
    explicit InputManager(input::InputManager& native);
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // Registers a new pair of devices (this Mac as local source, a Windows target) on every call.
    void registerDevice();
    // Removes both devices; the ids are kept and no longer name devices, so conversions then give nothing.
    void removeDevice();

    // The video's display size: the size times the scale (1.0 when the render mode is 1), cut toward zero.
    void setDisplayInfoForSize(Size size, int32_t renderMode, double scale);
    // The viewport of the remote picture inside the video view, in the pixel space of absolute moves.
    void setDisplayClickableRegion(int32_t top, int32_t left, Size size);

    // The remote's JSON text for one captured action, or the empty text when nothing is to be sent.
    [[nodiscard]] std::string transformEvent(std::string_view text) const;

    [[nodiscard]] std::string GetLabelByKeyCode(int32_t keyCode, int32_t deviceId) const;
    [[nodiscard]] std::string GetLabelByButtonCode(int32_t buttonCode, int32_t deviceId) const;
    [[nodiscard]] int32_t GetKeyCodeByLabel(std::string_view label, int32_t deviceId) const;
    [[nodiscard]] int32_t GetButtonCodeByLabel(std::string_view label, int32_t deviceId) const;
    // The same for the local device.
    [[nodiscard]] std::string GetLabelByKeyCode(int32_t keyCode) const;
    [[nodiscard]] std::string GetLabelByButtonCode(int32_t buttonCode) const;
    [[nodiscard]] int32_t GetKeyCodeByLabel(std::string_view label) const;
    [[nodiscard]] int32_t GetButtonCodeByLabel(std::string_view label) const;

    [[nodiscard]] Rect clickableRegion() const { return clickableRegion_; }
    void setClickableRegion(Rect region) { clickableRegion_ = region; }

    [[nodiscard]] int32_t localeDeviceID() const { return localeDeviceID_.load(); }
    [[nodiscard]] int32_t remoteDeviceID() const { return remoteDeviceID_.load(); }

private:
    input::InputManager& native_;
    std::atomic<int32_t> localeDeviceID_{0};
    std::atomic<int32_t> remoteDeviceID_{0};
    Rect clickableRegion_;
};
