#pragma once

// The system's answer for Reachability: an interface other than loopback is up and running with an IPv4 or IPv6
// address.
[[nodiscard]] bool linuxNetworkReachable();
