/*
 * Walks the system's interface list until one entry qualifies, then frees the list.
 */
#include "Platform/linux/Reachability_linux.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

bool linuxNetworkReachable() {
    ifaddrs* interfaces = nullptr;
    // A failed call counts as unreachable.
    if (::getifaddrs(&interfaces) != 0)
        return false;
    bool reachable = false;
    for (const ifaddrs* entry = interfaces; entry && !reachable; entry = entry->ifa_next) {
        // An entry can come without an address, so the pointer is checked before sa_family is
        // read.
        if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        if (!(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_RUNNING))
            continue;
        const int family = entry->ifa_addr->sa_family;
        reachable = family == AF_INET || family == AF_INET6;
    }
    ::freeifaddrs(interfaces);
    return reachable;
}
