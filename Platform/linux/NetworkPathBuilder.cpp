#include "Platform/linux/NetworkPathBuilder.h"

#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <net/if_arp.h>

namespace {

std::string attributeText(const rtattr* attribute) {
    const auto* data = static_cast<const char*>(RTA_DATA(attribute));
    const size_t length = RTA_PAYLOAD(attribute);
    return std::string(data, strnlen(data, length));
}

bool attributeInt(const rtattr* attribute, int& value) {
    if (RTA_PAYLOAD(attribute) < sizeof(int))
        return false;
    std::memcpy(&value, RTA_DATA(attribute), sizeof(int));
    return true;
}

} // namespace

void NetworkPathBuilder::add(const nlmsghdr* message) {
    if (message->nlmsg_type == RTM_NEWLINK)
        addLink(message);
    else if (message->nlmsg_type == RTM_NEWROUTE)
        addRoute(message);
}

void NetworkPathBuilder::clear() {
    links_.clear();
    defaultRouteInterfaces_.clear();
}

void NetworkPathBuilder::addLink(const nlmsghdr* message) {
    if (message->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg)))
        return;
    const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(message));
    Link link;
    link.flags = info->ifi_flags;
    link.hardwareType = info->ifi_type;
    int length = static_cast<int>(message->nlmsg_len - NLMSG_LENGTH(sizeof(ifinfomsg)));
    for (const rtattr* attribute = IFLA_RTA(info); RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
        if (attribute->rta_type == IFLA_IFNAME) {
            link.name = attributeText(attribute);
        } else if (attribute->rta_type == IFLA_LINKINFO) {
            int nestedLength = static_cast<int>(RTA_PAYLOAD(attribute));
            for (const rtattr* nested = static_cast<const rtattr*>(RTA_DATA(attribute)); RTA_OK(nested, nestedLength);
                 nested = RTA_NEXT(nested, nestedLength)) {
                if (nested->rta_type == IFLA_INFO_KIND)
                    link.kind = attributeText(nested);
            }
        }
    }
    links_[info->ifi_index] = std::move(link);
}

void NetworkPathBuilder::addRoute(const nlmsghdr* message) {
    if (message->nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg)))
        return;
    const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(message));
    if (route->rtm_dst_len != 0 || route->rtm_type != RTN_UNICAST)
        return;
    if (route->rtm_family != AF_INET && route->rtm_family != AF_INET6)
        return;
    unsigned table = route->rtm_table;
    std::set<int> outputs;
    int length = static_cast<int>(message->nlmsg_len - NLMSG_LENGTH(sizeof(rtmsg)));
    for (const rtattr* attribute = RTM_RTA(route); RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
        int value = 0;
        if (attribute->rta_type == RTA_TABLE && attributeInt(attribute, value)) {
            table = static_cast<unsigned>(value);
        } else if (attribute->rta_type == RTA_OIF && attributeInt(attribute, value)) {
            outputs.insert(value);
        } else if (attribute->rta_type == RTA_MULTIPATH) {
            const auto* hop = static_cast<const rtnexthop*>(RTA_DATA(attribute));
            int left = static_cast<int>(RTA_PAYLOAD(attribute));
            while (left >= static_cast<int>(sizeof(rtnexthop)) && hop->rtnh_len >= sizeof(rtnexthop) &&
                   hop->rtnh_len <= left) {
                outputs.insert(hop->rtnh_ifindex);
                left -= RTNH_ALIGN(hop->rtnh_len);
                hop = RTNH_NEXT(hop);
            }
        }
    }
    // Policy-routing tables other than main describe special cases (VPN split tunnels, containers).
    if (table != RT_TABLE_MAIN)
        return;
    defaultRouteInterfaces_.insert(outputs.begin(), outputs.end());
}

NetworkInterfaceType NetworkPathBuilder::classify(const Link& link, const std::string& deviceType) {
    if (link.hardwareType == ARPHRD_LOOPBACK || (link.flags & IFF_LOOPBACK))
        return NetworkInterfaceType::loopback;
    if (deviceType == "wlan")
        return NetworkInterfaceType::wifi;
    if (deviceType == "wwan")
        return NetworkInterfaceType::cellular;
    if (link.hardwareType == ARPHRD_ETHER && link.kind.empty() && deviceType.empty())
        return NetworkInterfaceType::wiredEthernet;
    return NetworkInterfaceType::other;
}

NetworkPath NetworkPathBuilder::build(const DeviceTypeLookup& deviceType) const {
    NetworkPath path;
    for (const auto& [index, link] : links_) {
        if (!defaultRouteInterfaces_.contains(index))
            continue;
        // IFF_RUNNING: the carrier is there, not only the administrative switch.
        if (!(link.flags & IFF_UP) || !(link.flags & IFF_RUNNING))
            continue;
        path.interfaces.push_back({link.name, classify(link, deviceType ? deviceType(link.name) : std::string())});
    }
    path.status = path.interfaces.empty() ? NetworkPath::Status::unsatisfied : NetworkPath::Status::satisfied;
    return path;
}
