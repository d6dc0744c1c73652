// The Linux interface list: the default route read from the kernel's routing table, and the real address list.

#include "Platform/linux/NetworkInterfaces_linux.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <net/if.h>

namespace {

const char* kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(LinuxNetworkInterfacesTest, TheDefaultRouteIsTheUpDefaultEntryOfLowestMetric) {
    struct Case {
        const char* name;
        std::string rows;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"one default route",
         "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
         "wlan0\t0001A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n",
         "wlan0"},
        {"lowest metric wins",
         "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
         "eth0\t00000000\t0100000A\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
         "eth0"},
        {"a route that is down is skipped", "eth0\t00000000\t0100000A\t0002\t0\t0\t100\t00000000\t0\t0\t0\n",
         std::nullopt},
        {"no default route", "eth0\t0000000A\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n", std::nullopt},
        {"unreadable rows", "eth0\t00000000\nwlan0\t00000000\t0\tzz\t0\t0\t1\t00000000\n", std::nullopt},
        {"empty table", "", std::nullopt},
    };
    ScratchFolder scratch;
    for (const auto& c : cases) {
        const auto path = scratch / "route";
        std::ofstream(path) << kHeader << c.rows;
        EXPECT_EQ(LinuxNetworkInterfaces(path).defaultRouteInterface(), c.expected) << c.name;
    }
    EXPECT_EQ(LinuxNetworkInterfaces(scratch / "missing").defaultRouteInterface(), std::nullopt);
}

TEST(LinuxNetworkInterfacesTest, TheSystemListHasTheLoopbackInterface) {
    const auto entries = LinuxNetworkInterfaces().addresses();
    ASSERT_TRUE(entries.has_value());
    bool loopback = false;
    for (const auto& entry : *entries)
        loopback = loopback || (entry.flags & IFF_LOOPBACK) != 0;
    EXPECT_TRUE(loopback);
}

} // namespace
