#include "Common/Common/DeviceInfo.h"

#include "Common/Common/MachineIdentityKey.h"
#include "Common/Helper/ReadWriteLock.h"
#include "Common/Tools/HMAC.h"
#include "Platform/Preferences.h"

#include <cctype>
#include <mutex>
#include <random>

namespace {

constexpr char kDeviceIDKey[] = "KAVO_TOLM__MACdeviceID";

std::mutex gScreenMutex;
std::optional<ScreenMetrics> gScreen;

std::string uuidText(const Bytes& id) {
    std::string hex = hexString(id);
    for (char& c : hex)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

} // namespace

const DeviceInfo& DeviceInfo::current() {
    static const DeviceInfo info = [] {
        DeviceSources sources;
        std::lock_guard lock(gScreenMutex);
        sources.screen = gScreen;
        return collect(sources);
    }();
    return info;
}

const std::string& DeviceInfo::localSystemName() {
    static const std::string name = localSystemName("/");
    return name;
}

const std::string& DeviceInfo::localOSName() {
    static const std::string name = localOSName("/");
    return name;
}

const std::string& DeviceInfo::localSystemVersion() {
    static const std::string version = systemVersion("/");
    return version;
}

void DeviceInfo::setScreenMetrics(std::optional<ScreenMetrics> screen) {
    std::lock_guard lock(gScreenMutex);
    gScreen = screen;
}

std::string DeviceInfo::randomUUID() {
    std::random_device random;
    Bytes id(16);
    for (auto& byte : id)
        byte = static_cast<std::uint8_t>(random());
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x40);
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
    return uuidText(id);
}

std::optional<std::string> DeviceInfo::machineUUID() {
    return machineUUID("/");
}

// The derivation is systemd's application-specific machine id (HMAC-SHA256 keyed with the machine id over the
// application key, made a version 4 UUID), so `systemd-id128 machine-id --app-specific=<key>` reproduces it.
std::optional<std::string> DeviceInfo::appSpecificID(std::string_view machineID) {
    if (machineID.size() != 32)
        return std::nullopt;
    auto machine = hexBytes(machineID);
    auto application = hexBytes(kMachineIdentityAppKey);
    if (!machine || !application)
        return std::nullopt;
    bool unset = true;
    for (auto byte : *machine)
        unset = unset && byte == 0;
    if (unset)
        return std::nullopt;
    Bytes id = hmacDigest(*application, HMACAlgorithm::SHA256, *machine);
    id.resize(16);
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x40);
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
    return uuidText(id);
}

std::string DeviceInfo::modelWithoutVersion(std::string_view model) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string result;
    size_t i = 0;
    while (i < model.size()) {
        // Digits* "," digits*, tried at each position the way a regular expression search would.
        size_t j = i;
        while (j < model.size() && isDigit(model[j]))
            ++j;
        if (j < model.size() && model[j] == ',') {
            ++j;
            while (j < model.size() && isDigit(model[j]))
                ++j;
            i = j;
            continue;
        }
        result.push_back(model[i]);
        ++i;
    }
    return result;
}

std::string DeviceInfo::memoryText(std::string_view gigabytes) {
    std::string_view digits = gigabytes;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    const bool whole =
        !digits.empty() && digits.size() <= 15 && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (!whole)
        return std::string(gigabytes) + " GB";
    const long long value = std::stoll(std::string(digits));
    return std::to_string((negative ? -value : value) * 1024);
}

std::optional<std::string> DeviceInfo::deviceID() {
    auto lock = ReadWriteLock::read();
    auto stored = Preferences::standard()->value(kDeviceIDKey);
    if (!stored)
        return std::nullopt;
    if (const auto* data = stored->data()) {
        auto decoded = json::decode<std::optional<std::string>>(std::span<const std::uint8_t>(*data));
        return decoded ? *decoded : std::nullopt;
    }
    if (const auto* text = stored->text())
        return *text;
    return std::nullopt;
}

void DeviceInfo::setDeviceID(const std::optional<std::string>& deviceID) {
    auto lock = ReadWriteLock::write();
    const auto preferences = Preferences::standard();
    if (!deviceID) {
        preferences->remove(kDeviceIDKey);
        return;
    }
    // Stored as JSON text in a data value, like every other setting.
    auto text = json::encode(*deviceID);
    if (text)
        preferences->set(kDeviceIDKey, PreferenceValue(bytesOf(*text)));
    else
        preferences->set(kDeviceIDKey, PreferenceValue(*deviceID));
}
