#include "Platform/linux/NetworkInterfaces_linux.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <netinet/in.h>
#include <sstream>

namespace {

std::optional<sockaddr_storage> copy(const sockaddr* address) {
    if (!address)
        return std::nullopt;
    size_t size = 0;
    switch (address->sa_family) {
    case AF_INET:
        size = sizeof(sockaddr_in);
        break;
    case AF_INET6:
        size = sizeof(sockaddr_in6);
        break;
    case AF_PACKET:
        size = sizeof(sockaddr_ll);
        break;
    default:
        size = sizeof(sockaddr);
        break;
    }
    sockaddr_storage storage{};
    std::memcpy(&storage, address, size);
    return storage;
}

} // namespace

std::optional<std::vector<InterfaceAddress>> LinuxNetworkInterfaces::addresses() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::vector<InterfaceAddress> entries;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        InterfaceAddress item;
        item.name = entry->ifa_name ? entry->ifa_name : "";
        item.flags = entry->ifa_flags;
        item.address = copy(entry->ifa_addr);
        item.netmask = copy(entry->ifa_netmask);
        entries.push_back(std::move(item));
    }
    freeifaddrs(list);
    return entries;
}

std::optional<std::string> LinuxNetworkInterfaces::defaultRouteInterface() const {
    // Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask …, addresses in hexadecimal.
    std::ifstream table(routeTable_);
    std::string line;
    std::getline(table, line);
    std::optional<std::string> best;
    long bestMetric = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refs, use, mask;
        long metric = 0;
        if (!(fields >> name >> destination >> gateway >> flags >> refs >> use >> metric >> mask))
            continue;
        // RTF_UP is 0x1; a route that is down carries nothing.
        char* end = nullptr;
        const unsigned long bits = std::strtoul(flags.c_str(), &end, 16);
        if (destination != "00000000" || mask != "00000000" || *end != '\0' || (bits & 0x1) == 0)
            continue;
        if (!best || metric < bestMetric) {
            best = name;
            bestMetric = metric;
        }
    }
    return best;
}
