#include "Platform/ProgramExit.h"

#include <atomic>

namespace {

// Never destroyed: a thread still walking during process exit may ask after the statics are gone.
std::shared_mutex& gMutex = *new std::shared_mutex;
std::atomic<bool> gBegan{false};

} // namespace

namespace ProgramExit {

std::optional<Pass> enter() {
    std::shared_lock lock(gMutex);
    if (gBegan.load(std::memory_order_acquire))
        return std::nullopt;
    return Pass(std::move(lock));
}

bool began() {
    return gBegan.load(std::memory_order_acquire);
}

void begin() {
    std::unique_lock lock(gMutex);
    gBegan.store(true, std::memory_order_release);
}

void resetForTesting() {
    std::unique_lock lock(gMutex);
    gBegan.store(false, std::memory_order_release);
}

} // namespace ProgramExit
