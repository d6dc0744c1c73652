#include "Platform/Reachability.h"

#include <mutex>
#include <utility>

namespace {

std::mutex gReachabilityMutex;
std::function<bool()> gProbe;

} // namespace

bool Reachability::isNetworkReachable() {
    std::function<bool()> probe;
    {
        std::lock_guard lock(gReachabilityMutex);
        probe = gProbe;
    }
    return probe && probe();
}

void Reachability::setProbe(std::function<bool()> probe) {
    std::lock_guard lock(gReachabilityMutex);
    gProbe = std::move(probe);
}
