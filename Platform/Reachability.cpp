#include "Platform/Reachability.h"

#include <mutex>
#include <utility>

namespace {

std::mutex gMutex;
std::function<bool()> gProbe;

} // namespace

bool Reachability::isNetworkReachable() {
    std::function<bool()> probe;
    {
        std::lock_guard lock(gMutex);
        probe = gProbe;
    }
    return probe && probe();
}

void Reachability::setProbe(std::function<bool()> probe) {
    std::lock_guard lock(gMutex);
    gProbe = std::move(probe);
}
