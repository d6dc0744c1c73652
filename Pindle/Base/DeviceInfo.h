#pragma once

#include <optional>
#include <string>

namespace Pindle {

// The main screen as the window system reports it.
struct MainScreen {
    double width = 0;
    double height = 0;
    double backingScaleFactor = 1;
};

// Platform values of the analytics envelope.
class DeviceInfo final {
public:
    DeviceInfo() = delete;

    // Major, minor and patch of the running system, joined by "." (the patch always present).
    [[nodiscard]] static std::string systemVersion();
    // The machine field of uname (x86_64 on an Intel computer).
    [[nodiscard]] static std::string machineName();
    // Computed once per process.
    [[nodiscard]] static const std::string& productName();

    // The program hands the main screen over at launch; without one the screen texts are absent.
    static void setMainScreen(std::optional<MainScreen> screen);
    [[nodiscard]] static std::optional<MainScreen> mainScreen();
    // Pixels (points times the scale, truncated) and points, as "<width>x<height>".
    [[nodiscard]] static std::optional<std::string> resolutionText();
    [[nodiscard]] static std::optional<std::string> screenSizeText();
    // "1" when either probe path exists, else "0".
    [[nodiscard]] static std::string jailbrokenFlag();
};

} // namespace Pindle
