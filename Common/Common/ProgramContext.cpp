#include "Common/Common/ProgramContext.h"

#include <mutex>

namespace {

std::mutex& contextMutex() {
    static std::mutex mutex;
    return mutex;
}

// Held weakly: the program owns itself, and a context that ended is not called.
std::weak_ptr<ProgramContext>& installed() {
    static std::weak_ptr<ProgramContext> context;
    return context;
}

} // namespace

std::shared_ptr<ProgramContext> ProgramContext::current() {
    std::lock_guard lock(contextMutex());
    return installed().lock();
}

void ProgramContext::install(std::shared_ptr<ProgramContext> context) {
    std::lock_guard lock(contextMutex());
    installed() = context;
}
