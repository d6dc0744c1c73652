#include "Platform/DispatchQueue.h"
#include "Platform/linux/NetworkPathMonitor_linux.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

// Against the machine's own network: whatever it is, the first path must arrive, and nothing after cancel.
TEST(LinuxNetworkPathMonitorTest, DeliversTheCurrentPathOnTheQueueAndStopsOnCancel) {
    LinuxNetworkPathMonitor monitor;
    std::atomic<int> deliveries{0};
    bool onMain = false;

    monitor.start(DispatchQueue::main(), [&](const NetworkPath&) {
        onMain = DispatchQueue::main().isCurrent();
        ++deliveries;
    });

    ASSERT_TRUE(testLoop().runUntil([&] { return deliveries.load() >= 1; }));
    EXPECT_TRUE(onMain);
    monitor.cancel();
    const int seen = deliveries.load();
    testLoop().drain();
    EXPECT_EQ(deliveries.load(), seen);
}

} // namespace
