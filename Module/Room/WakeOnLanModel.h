#pragma once

#include <optional>
#include <string>

// The device to wake, as the service knows its network.
struct WakeOnLanDevice {
    std::optional<std::string> innerIP;
    std::optional<std::string> subnetMask;
    std::optional<std::string> mac;
    std::optional<std::string> deviceObfID;
    std::optional<std::string> ip;

    // A dotted IPv4 address, a contiguous IPv4 mask and a MAC of six hexadecimal pairs (":" or "-" between them):
    // the only values a wake-up packet may be built from.
    [[nodiscard]] bool hasValidWakeAddress() const;
    [[nodiscard]] std::string description() const;
};

struct WakeOnLanModel {
    std::optional<WakeOnLanDevice> targetDevice;
};
