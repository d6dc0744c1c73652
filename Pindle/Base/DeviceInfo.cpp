#include "Pindle/Base/DeviceInfo.h"

#include "Common/Common/DeviceInfo.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <sys/utsname.h>

namespace Pindle {

namespace {

std::mutex gScreenMutex;
std::optional<MainScreen> gScreen;

std::string sizeText(double width, double height) {
    return std::to_string(static_cast<std::int64_t>(width)) + "x" + std::to_string(static_cast<std::int64_t>(height));
}

} // namespace

std::string DeviceInfo::systemVersion() {
    return ::DeviceInfo::current().system_version;
}

std::string DeviceInfo::machineName() {
    utsname names{};
    if (::uname(&names) != 0)
        return {};
    std::string machine(names.machine, sizeof(names.machine));
    machine.resize(machine.find('\0') == std::string::npos ? machine.size() : machine.find('\0'));
    return machine;
}

const std::string& DeviceInfo::productName() {
    static const std::string name = machineName();
    return name;
}

void DeviceInfo::setMainScreen(std::optional<MainScreen> screen) {
    std::lock_guard lock(gScreenMutex);
    gScreen = screen;
}

std::optional<MainScreen> DeviceInfo::mainScreen() {
    std::lock_guard lock(gScreenMutex);
    return gScreen;
}

std::optional<std::string> DeviceInfo::resolutionText() {
    auto screen = mainScreen();
    if (!screen)
        return std::nullopt;
    return sizeText(screen->width * screen->backingScaleFactor, screen->height * screen->backingScaleFactor);
}

std::optional<std::string> DeviceInfo::screenSizeText() {
    auto screen = mainScreen();
    if (!screen)
        return std::nullopt;
    return sizeText(screen->width, screen->height);
}

std::string DeviceInfo::jailbrokenFlag() {
    std::error_code error;
    if (std::filesystem::exists("/Applications/Cydia.app", error) ||
        std::filesystem::exists("/private/var/lib/apt/", error))
        return "1";
    return "0";
}

} // namespace Pindle
