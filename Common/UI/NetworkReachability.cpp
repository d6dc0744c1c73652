/*
 * Answers whether a network route may exist, by asking the probe that was set or else looking
 * through the system's interfaces.
 */
#include "Common/UI/NetworkReachability.h"

#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>

namespace {

std::mutex gMutex;
NetworkReachability::Probe gProbe;

// Some interface other than loopback is up, running and has an address: a route out may exist.
std::optional<bool> interfaceProbe() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    bool reachable = false;
    for (const ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
        // An interface can be listed without an address, and reading its family would then follow
        // a null pointer.
        if (!entry->ifa_addr)
            continue;
        const auto family = entry->ifa_addr->sa_family;
        const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        reachable = up && !(entry->ifa_flags & IFF_LOOPBACK) && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return reachable;
}

} // namespace

bool NetworkReachability::isReachable() {
    Probe probe;
    {
        // The lock covers just the copy. The probe runs outside it, so it may be slow or call
        // setProbe itself without a deadlock.
        std::lock_guard lock(gMutex);
        probe = gProbe;
    }
    const auto answer = probe ? probe() : interfaceProbe();
    return answer.value_or(false);
}

void NetworkReachability::setProbe(Probe probe) {
    std::lock_guard lock(gMutex);
    gProbe = std::move(probe);
}
