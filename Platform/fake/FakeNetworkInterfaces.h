#pragma once

#include "Platform/NetworkInterfaces.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cstdint>
#include <cstring>
#include <linux/if_packet.h>
#include <net/if.h>

// Interface entries a test writes by hand, in getifaddrs' form.
class FakeNetworkInterfaces final : public NetworkInterfaces {
public:
    static constexpr unsigned kUpRunning = IFF_UP | IFF_RUNNING;

    std::optional<std::vector<InterfaceAddress>> entries = std::vector<InterfaceAddress>{};
    std::optional<std::string> defaultRoute;

    [[nodiscard]] std::optional<std::vector<InterfaceAddress>> addresses() const override { return entries; }
    [[nodiscard]] std::optional<std::string> defaultRouteInterface() const override { return defaultRoute; }

    // An IPv4 entry; an empty mask leaves the netmask out.
    void addIPv4(const std::string& name, unsigned flags, const std::string& address, const std::string& mask) {
        InterfaceAddress entry{name, flags, ipv4(address), std::nullopt};
        if (!mask.empty())
            entry.netmask = ipv4(mask);
        entries->push_back(entry);
    }
    void addIPv6(const std::string& name, unsigned flags, const std::string& address) {
        sockaddr_storage storage{};
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        inet_pton(AF_INET6, address.c_str(), &in6->sin6_addr);
        entries->push_back({name, flags, storage, std::nullopt});
    }
    // A link-layer entry with a hardware address of any length.
    void addLink(const std::string& name, unsigned flags, const std::vector<uint8_t>& hardware) {
        sockaddr_storage storage{};
        auto* link = reinterpret_cast<sockaddr_ll*>(&storage);
        link->sll_family = AF_PACKET;
        link->sll_halen = static_cast<unsigned char>(hardware.size());
        // An empty address has no data pointer, which memcpy may not be given.
        std::copy_n(hardware.begin(), std::min(hardware.size(), sizeof(link->sll_addr)), link->sll_addr);
        entries->push_back({name, flags, storage, std::nullopt});
    }
    // An entry without an address (an interface that is only known by name).
    void addBare(const std::string& name, unsigned flags) {
        entries->push_back({name, flags, std::nullopt, std::nullopt});
    }

    static sockaddr_storage ipv4(const std::string& text) {
        sockaddr_storage storage{};
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        inet_pton(AF_INET, text.c_str(), &in->sin_addr);
        return storage;
    }
};
