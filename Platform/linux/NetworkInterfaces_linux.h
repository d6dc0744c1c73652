#pragma once

#include "Platform/NetworkInterfaces.h"

#include <filesystem>

// getifaddrs for the addresses (hardware addresses come as AF_PACKET entries) and the kernel's IPv4 routing table
// for the default route.
class LinuxNetworkInterfaces final : public NetworkInterfaces {
public:
    explicit LinuxNetworkInterfaces(std::filesystem::path routeTable = "/proc/net/route")
        : routeTable_(std::move(routeTable)) {}

    [[nodiscard]] std::optional<std::vector<InterfaceAddress>> addresses() const override;
    [[nodiscard]] std::optional<std::string> defaultRouteInterface() const override;

private:
    std::filesystem::path routeTable_;
};
