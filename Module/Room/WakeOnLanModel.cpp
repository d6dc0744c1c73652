#include "Module/Room/WakeOnLanModel.h"

#include <arpa/inet.h>

namespace {

std::optional<uint32_t> ipv4(const std::optional<std::string>& text) {
    in_addr address{};
    if (!text || inet_pton(AF_INET, text->c_str(), &address) != 1)
        return std::nullopt;
    return ntohl(address.s_addr);
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isMac(const std::optional<std::string>& text) {
    if (!text || text->size() != 17)
        return false;
    const char separator = (*text)[2];
    if (separator != ':' && separator != '-')
        return false;
    for (size_t i = 0; i < 17; ++i) {
        const char c = (*text)[i];
        if (i % 3 == 2 ? c != separator : !isHex(c))
            return false;
    }
    return true;
}

} // namespace

bool WakeOnLanDevice::hasValidWakeAddress() const {
    if (!ipv4(innerIP) || !isMac(mac))
        return false;
    auto maskBits = ipv4(subnetMask);
    if (!maskBits)
        return false;
    // Ones then zeros: the complement plus one is a power of two.
    const uint32_t hostBits = ~*maskBits;
    return (hostBits & (hostBits + 1)) == 0;
}

std::string WakeOnLanDevice::description() const {
    auto show = [](const std::optional<std::string>& value) { return value ? *value : std::string("nil"); };
    return "WakeOnLanDevice(innerIP: " + show(innerIP) + ", subnetMask: " + show(subnetMask) + ", mac: " + show(mac) +
           ", deviceObfID: " + show(deviceObfID) + ", ip: " + show(ip) + ")";
}
