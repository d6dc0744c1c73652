#include "Common/Tools/WakeOnLanManager.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Platform/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/if_packet.h>
#include <map>
#include <mutex>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

class NoInterfaces final : public NetworkInterfaces {
public:
    std::optional<std::vector<InterfaceAddress>> addresses() const override { return std::nullopt; }
    std::optional<std::string> defaultRouteInterface() const override { return std::nullopt; }
};

std::mutex sharedMutex;
std::shared_ptr<WakeOnLanManager>& sharedSlot() {
    static std::shared_ptr<WakeOnLanManager> manager;
    return manager;
}

std::string numericHost(const std::optional<sockaddr_storage>& address) {
    if (!address)
        return "";
    char host[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&*address), sizeof(sockaddr_in), host, sizeof(host), nullptr, 0,
                    NI_NUMERICHOST) != 0)
        return "";
    return host;
}

std::vector<std::string> pieces(const std::string& text, const std::string& separators) {
    std::vector<std::string> found;
    std::string current;
    for (char c : text) {
        if (separators.find(c) != std::string::npos) {
            if (!current.empty())
                found.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        found.push_back(current);
    return found;
}

// Whole text only: "08" is 8, "+8", " 8" and "256" are nothing.
std::optional<unsigned> number(const std::string& text, int base, unsigned max) {
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * unsigned(base) + unsigned(digit);
    }
    return value <= max ? std::optional(value) : std::nullopt;
}

} // namespace

std::string NetworkInterfaceInfo::description() const {
    return "NetworkInterfaceInfo(name: \"" + name + "\", ip: \"" + ip + "\", subnetMask: \"" + subnetMask +
           "\", mac: \"" + mac + "\")";
}

WakeOnLanManager::WakeOnLanManager(std::shared_ptr<NetworkInterfaces> interfaces, Options options)
    : interfaces_(interfaces ? std::move(interfaces) : std::make_shared<NoInterfaces>()), options_(std::move(options)) {
    if (!options_.upload)
        options_.upload = [](const API& target) { return makeAPIRequest<BaseResponse>(target); };
}

WakeOnLanManager& WakeOnLanManager::shared() {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_shared<WakeOnLanManager>(nullptr, Options{});
    return *slot;
}

void WakeOnLanManager::installShared(std::shared_ptr<WakeOnLanManager> manager) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(manager);
}

std::vector<NetworkInterfaceInfo> WakeOnLanManager::getNetworkInterfaces() const {
    const auto entries = interfaces_->addresses();
    if (!entries)
        return {};
    std::vector<NetworkInterfaceInfo> records;
    std::map<std::string, std::string> macs;
    for (const auto& entry : *entries) {
        if (!entry.address)
            continue;
        if ((entry.flags & (IFF_UP | IFF_LOOPBACK | IFF_RUNNING)) != (IFF_UP | IFF_RUNNING))
            continue;
        const int family = entry.address->ss_family;
        if (family == AF_INET) {
            records.push_back({entry.name, numericHost(entry.address), numericHost(entry.netmask), ""});
        } else if (family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(&*entry.address);
            if (link->sll_halen != 6)
                continue;
            char text[18];
            std::snprintf(text, sizeof(text), "%02hhx:%02hhx:%02hhx:%02hhx:%02hhx:%02hhx", link->sll_addr[0],
                          link->sll_addr[1], link->sll_addr[2], link->sll_addr[3], link->sll_addr[4],
                          link->sll_addr[5]);
            macs[entry.name] = text;
        }
    }
    for (auto& record : records)
        if (auto found = macs.find(record.name); found != macs.end())
            record.mac = found->second;
    return records;
}

std::optional<NetworkInterfaceInfo> WakeOnLanManager::chosenInterface() const {
    const auto records = getNetworkInterfaces();
    if (records.empty())
        return std::nullopt;
    // This computer names no interface "en0": the one that reaches the outside world stands in for it.
    if (const auto route = interfaces_->defaultRouteInterface())
        for (const auto& record : records)
            if (record.name == *route)
                return record;
    return records.front();
}

void WakeOnLanManager::uploadNetworkInfoForWakeOnLan() {
    const auto record = chosenInterface();
    if (!record)
        return;
    Log::debug("远程开机 - 上报本地信息 " + record->description());
    (void)options_.upload(API::wakeOnLanInfo(record->ip, record->subnetMask, record->mac))
        .done([](const BaseResponse&) { Log::debug("远程开机 - 上报本地信息 - 成功 "); })
        .catchError([](const Error& error) { Log::debug("远程开机 - 上报本地信息 - 失败 - " + error.description()); });
}

std::optional<std::string> WakeOnLanManager::calculateBroadcastAddress(const std::string& ipAddress,
                                                                       const std::string& subnetMask) {
    const auto address = pieces(ipAddress, ".");
    const auto mask = pieces(subnetMask, ".");
    if (address.size() != 4 || mask.size() != 4)
        return std::nullopt;
    std::string result;
    for (size_t i = 0; i < 4; ++i) {
        const auto a = number(address[i], 10, 255);
        const auto m = number(mask[i], 10, 255);
        if (!a || !m)
            return std::nullopt;
        if (i > 0)
            result += ".";
        result += std::to_string((*a | ~*m) & 0xFF);
    }
    return result;
}

std::optional<std::vector<uint8_t>> WakeOnLanManager::createMagicPacket(const std::string& macAddress) {
    // Pushes may write the MAC with "-" as well as ":".
    const auto groups = pieces(macAddress, ":-");
    if (groups.size() != 6)
        return std::nullopt;
    std::vector<uint8_t> mac;
    for (const auto& group : groups) {
        if (group.size() > 2)
            return std::nullopt;
        const auto value = number(group, 16, 0xFF);
        if (!value)
            return std::nullopt;
        mac.push_back(static_cast<uint8_t>(*value));
    }
    std::vector<uint8_t> packet(6, 0xFF);
    for (int i = 0; i < 16; ++i)
        packet.insert(packet.end(), mac.begin(), mac.end());
    return packet;
}

void WakeOnLanManager::sendMagicPacketToBroadcast(const std::string& ipAddress, const std::string& subnetMask,
                                                  const std::string& mac) {
    Log::info("远程开机-发送魔法包- " + ipAddress + " " + subnetMask + "  " + mac);
    if (!createMagicPacket(mac)) {
        Log::info("Wake-on-LAN: no magic packet for a MAC that is not six hexadecimal bytes: " + mac);
        return;
    }
    for (uint16_t port : options_.ports)
        sendMagicPacketOverUDP(options_.limitedBroadcastAddress, port, mac);
    if (const auto directed = calculateBroadcastAddress(ipAddress, subnetMask))
        for (uint16_t port : options_.ports)
            sendMagicPacketOverUDP(*directed, port, mac);
}

void WakeOnLanManager::sendMagicPacketOverUDP(const std::string& broadcastAddress, uint16_t port,
                                              const std::string& macAddress) {
    auto packet = createMagicPacket(macAddress);
    if (!packet) {
        Log::debug("远程开机 - 发送UDP失败 not a MAC of six bytes: " + macAddress);
        return;
    }
    queue_.async([broadcastAddress, port, packet = std::move(*packet)] {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        if (inet_pton(AF_INET, broadcastAddress.c_str(), &target.sin_addr) != 1) {
            Log::debug("远程开机 - 连接失败 not an IPv4 address: " + broadcastAddress);
            return;
        }
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) != 0) {
            Log::debug(std::string("远程开机 - 连接失败 ") + std::strerror(errno));
            if (fd >= 0)
                ::close(fd);
            return;
        }
        Log::debug("远程开机 - 连接成功.");
        const auto sent =
            ::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
        const int failure = errno;
        ::close(fd);
        if (sent == static_cast<ssize_t>(packet.size()))
            Log::debug("远程开机 - 发送UDP成功 " + broadcastAddress + ":" + std::to_string(port));
        else
            Log::debug(std::string("远程开机 - 发送UDP失败 ") + std::strerror(sent < 0 ? failure : EMSGSIZE) + " (" +
                       broadcastAddress + ":" + std::to_string(port) + ")");
    });
}
