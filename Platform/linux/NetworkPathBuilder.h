#pragma once

#include "Platform/NetworkPathMonitor.h"

#include <functional>
#include <map>
#include <set>
#include <string>

struct nlmsghdr;

// Turns a dump of the kernel's links and routes (rtnetlink messages) into a network path: the path goes through
// every interface that is up and carries a default route.
class NetworkPathBuilder final {
public:
    struct Link {
        std::string name;
        unsigned flags = 0;
        unsigned short hardwareType = 0;
        // The driver kind of a virtual link ("veth", "bridge", "tun"…); empty for hardware.
        std::string kind;
    };

    // Reads the device type ("wlan", "wwan"…) of a link by name; empty when unknown.
    using DeviceTypeLookup = std::function<std::string(const std::string& name)>;

    // Takes one message of a link or route dump; other messages are ignored.
    void add(const nlmsghdr* message);
    void clear();

    [[nodiscard]] NetworkPath build(const DeviceTypeLookup& deviceType) const;

    [[nodiscard]] static NetworkInterfaceType classify(const Link& link, const std::string& deviceType);

private:
    void addLink(const nlmsghdr* message);
    void addRoute(const nlmsghdr* message);

    std::map<int, Link> links_;
    std::set<int> defaultRouteInterfaces_;
};
