#pragma once

#include <optional>
#include <string>
#include <sys/socket.h>
#include <vector>

// One entry of the system's list of interface addresses, as the system gives it: an IPv4 or IPv6 address with its
// netmask, or a link-layer entry that carries the hardware address.
struct InterfaceAddress {
    std::string name;
    // IFF_* bits of the interface.
    unsigned flags = 0;
    std::optional<sockaddr_storage> address;
    std::optional<sockaddr_storage> netmask;
};

// The machine's network interfaces, read anew at every call.
class NetworkInterfaces {
public:
    virtual ~NetworkInterfaces() = default;

    // In the system's order; nothing when the list cannot be read.
    [[nodiscard]] virtual std::optional<std::vector<InterfaceAddress>> addresses() const = 0;
    // The interface that carries the IPv4 default route; nothing without one.
    [[nodiscard]] virtual std::optional<std::string> defaultRouteInterface() const = 0;
};
