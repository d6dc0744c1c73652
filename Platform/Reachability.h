#pragma once

#include <functional>

// Whether the network can be reached at all right now, asked of the system synchronously and not tied to any host.
// The program installs the system's probe.
class Reachability final {
public:
    Reachability() = delete;

    // Nothing known (no probe installed) counts as not reachable.
    [[nodiscard]] static bool isNetworkReachable();
    static void setProbe(std::function<bool()> probe);
};
