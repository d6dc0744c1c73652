#pragma once

#include <functional>
#include <string>
#include <vector>

class DispatchQueue;

enum class NetworkInterfaceType { other, wifi, cellular, loopback, wiredEthernet };

struct NetworkInterface {
    std::string name;
    NetworkInterfaceType type = NetworkInterfaceType::other;

    friend bool operator==(const NetworkInterface&, const NetworkInterface&) = default;
};

// The system's route to the outside world as one snapshot.
struct NetworkPath {
    enum class Status {
        satisfied,
        unsatisfied,
        // Usable once a connection is brought up (a dial-up or on-demand link).
        requiresConnection,
    };

    Status status = Status::unsatisfied;
    // The interfaces the path goes through, in the system's order.
    std::vector<NetworkInterface> interfaces;

    [[nodiscard]] bool usesInterfaceType(NetworkInterfaceType type) const {
        for (const auto& interface : interfaces)
            if (interface.type == type)
                return true;
        return false;
    }

    friend bool operator==(const NetworkPath&, const NetworkPath&) = default;
};

// Watches the network path. After start, the handler gets the current path once, then each path that differs
// from the one delivered before it; an unchanged path is never delivered twice in a row.
class NetworkPathMonitor {
public:
    using Handler = std::function<void(const NetworkPath&)>;

    virtual ~NetworkPathMonitor() = default;

    // Every delivery runs on the queue, which must outlive the monitor's watch (cancel or destruction).
    virtual void start(DispatchQueue& queue, Handler handler) = 0;
    // No delivery starts after cancel returns.
    virtual void cancel() = 0;
};
