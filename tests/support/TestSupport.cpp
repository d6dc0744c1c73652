/*
 * Keeps the one current loop, so testLoop() may be called only between installFreshTestLoop() and
 * releaseTestLoop().
 */
#include "tests/support/TestSupport.h"

#include <memory>

namespace {
std::shared_ptr<TestMainLoop> gLoop;
}

TestMainLoop& testLoop() { return *gLoop; }

void installFreshTestLoop() {
    gLoop = std::make_shared<TestMainLoop>();
    installMainQueueDriver(gLoop);
}

void releaseTestLoop() {
    installMainQueueDriver(nullptr);
    gLoop.reset();
}
