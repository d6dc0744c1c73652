#pragma once

#include "Common/Storage/Network/BaseResponse.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Promise.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class API;
class NetworkInterfaces;

// One IPv4 address of one interface, as reported for wake-on-LAN.
struct NetworkInterfaceInfo {
    std::string name;
    std::string ip;
    std::string subnetMask;
    // Six lower-case hexadecimal pairs joined by ":"; empty when the interface has none.
    std::string mac;

    [[nodiscard]] std::string description() const;
    friend bool operator==(const NetworkInterfaceInfo&, const NetworkInterfaceInfo&) = default;
};

// The network side of wake-on-LAN: reports this computer's LAN address to the service, and sends magic packets
// into the local network when the service picks it to wake another device. Every datagram goes out on a socket of
// its own, on the manager's worker queue, and results only reach the log.
class WakeOnLanManager final {
public:
    using UploadRequest = std::function<Promise<BaseResponse>(const API&)>;

    struct Options {
        std::string limitedBroadcastAddress = "255.255.255.255";
        std::vector<uint16_t> ports{0, 7, 9};
        // makeAPIRequest when empty.
        UploadRequest upload;
    };

    WakeOnLanManager(std::shared_ptr<NetworkInterfaces> interfaces, Options options);
    WakeOnLanManager(const WakeOnLanManager&) = delete;
    WakeOnLanManager& operator=(const WakeOnLanManager&) = delete;

    // The program's instance, which it installs at launch; until then a manager that sees no interfaces.
    [[nodiscard]] static WakeOnLanManager& shared();
    static void installShared(std::shared_ptr<WakeOnLanManager> manager);

    void uploadNetworkInfoForWakeOnLan();
    void sendMagicPacketToBroadcast(const std::string& ipAddress, const std::string& subnetMask,
                                    const std::string& mac);
    void sendMagicPacketOverUDP(const std::string& broadcastAddress, uint16_t port, const std::string& macAddress);

    [[nodiscard]] std::vector<NetworkInterfaceInfo> getNetworkInterfaces() const;
    // The record the upload carries: the one on the default route's interface, else the first.
    [[nodiscard]] std::optional<NetworkInterfaceInfo> chosenInterface() const;

    [[nodiscard]] static std::optional<std::string> calculateBroadcastAddress(const std::string& ipAddress,
                                                                              const std::string& subnetMask);
    // Nothing unless the MAC is six one-byte hexadecimal groups.
    [[nodiscard]] static std::optional<std::vector<uint8_t>> createMagicPacket(const std::string& macAddress);

    [[nodiscard]] const std::string& limitedBroadcastAddress() const { return options_.limitedBroadcastAddress; }
    // Where the datagrams are sent; work queued there runs in order.
    [[nodiscard]] DispatchQueue& queue() { return queue_; }

private:
    std::shared_ptr<NetworkInterfaces> interfaces_;
    Options options_;
    DispatchQueue queue_{"WakeOnLanManager"};
};
