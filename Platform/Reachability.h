#pragma once

// Whether the network can be reached at all right now, asked of the system synchronously and not tied to any host.
class Reachability final {
public:
    Reachability() = delete;

    // Nothing known counts as not reachable.
    [[nodiscard]] static bool isNetworkReachable();
};
