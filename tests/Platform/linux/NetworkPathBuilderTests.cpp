#include "Platform/linux/NetworkPathBuilder.h"

#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <map>
#include <net/if.h>
#include <net/if_arp.h>
#include <vector>

using testing::ElementsAre;
using Type = NetworkInterfaceType;

namespace {

// Builds rtnetlink messages byte for byte, as the kernel lays them out.
class Message {
public:
    Message(unsigned short type, const void* body, size_t size) {
        bytes_.resize(NLMSG_LENGTH(size));
        header()->nlmsg_type = type;
        std::memcpy(NLMSG_DATA(header()), body, size);
        header()->nlmsg_len = static_cast<uint32_t>(bytes_.size());
    }

    Message& attribute(unsigned short type, const void* data, size_t size) {
        const size_t at = NLMSG_ALIGN(bytes_.size());
        bytes_.resize(at + RTA_SPACE(size));
        auto* attribute = reinterpret_cast<rtattr*>(bytes_.data() + at);
        attribute->rta_type = type;
        attribute->rta_len = static_cast<unsigned short>(RTA_LENGTH(size));
        std::memcpy(RTA_DATA(attribute), data, size);
        header()->nlmsg_len = static_cast<uint32_t>(bytes_.size());
        return *this;
    }
    Message& text(unsigned short type, const std::string& value) {
        return attribute(type, value.c_str(), value.size() + 1);
    }
    Message& integer(unsigned short type, int value) { return attribute(type, &value, sizeof(value)); }

    [[nodiscard]] const nlmsghdr* get() const { return reinterpret_cast<const nlmsghdr*>(bytes_.data()); }

private:
    nlmsghdr* header() { return reinterpret_cast<nlmsghdr*>(bytes_.data()); }
    // Its storage comes from operator new, aligned for any header; alignas on the vector itself would not align it,
    // and clang refuses an alignment below the vector's own.
    std::vector<char> bytes_;
};

Message link(int index, const std::string& name, unsigned flags = IFF_UP | IFF_RUNNING,
             unsigned short type = ARPHRD_ETHER, const std::string& kind = {}) {
    ifinfomsg info{};
    info.ifi_index = index;
    info.ifi_flags = flags;
    info.ifi_type = type;
    Message message(RTM_NEWLINK, &info, sizeof(info));
    message.text(IFLA_IFNAME, name);
    if (!kind.empty()) {
        // IFLA_LINKINFO nests IFLA_INFO_KIND.
        std::vector<char> nested(RTA_SPACE(kind.size() + 1));
        auto* inner = reinterpret_cast<rtattr*>(nested.data());
        inner->rta_type = IFLA_INFO_KIND;
        inner->rta_len = static_cast<unsigned short>(RTA_LENGTH(kind.size() + 1));
        std::memcpy(RTA_DATA(inner), kind.c_str(), kind.size() + 1);
        message.attribute(IFLA_LINKINFO, nested.data(), nested.size());
    }
    return message;
}

Message route(int outputIndex, unsigned char destinationLength = 0, unsigned char family = AF_INET,
              unsigned char table = RT_TABLE_MAIN) {
    rtmsg body{};
    body.rtm_family = family;
    body.rtm_dst_len = destinationLength;
    body.rtm_table = table;
    body.rtm_type = RTN_UNICAST;
    Message message(RTM_NEWROUTE, &body, sizeof(body));
    message.integer(RTA_OIF, outputIndex);
    return message;
}

Message multipathRoute(std::initializer_list<int> outputs) {
    rtmsg body{};
    body.rtm_family = AF_INET;
    body.rtm_table = RT_TABLE_MAIN;
    body.rtm_type = RTN_UNICAST;
    std::vector<char> hops;
    for (int output : outputs) {
        rtnexthop hop{};
        hop.rtnh_len = sizeof(hop);
        hop.rtnh_ifindex = output;
        const char* raw = reinterpret_cast<const char*>(&hop);
        hops.insert(hops.end(), raw, raw + RTNH_ALIGN(sizeof(hop)));
    }
    return Message(RTM_NEWROUTE, &body, sizeof(body)).attribute(RTA_MULTIPATH, hops.data(), hops.size());
}

std::map<std::string, std::string> gDeviceTypes = {{"wlan0", "wlan"}, {"wwan0", "wwan"}};

NetworkPath build(const std::vector<Message>& messages) {
    NetworkPathBuilder builder;
    for (const auto& message : messages)
        builder.add(message.get());
    return builder.build([](const std::string& name) {
        auto it = gDeviceTypes.find(name);
        return it == gDeviceTypes.end() ? std::string() : it->second;
    });
}

TEST(NetworkPathBuilderTest, WithoutADefaultRouteThePathIsUnsatisfied) {
    const auto path =
        build({link(1, "lo", IFF_UP | IFF_RUNNING | IFF_LOOPBACK, ARPHRD_LOOPBACK), link(2, "eth0"), route(2, 24)});

    EXPECT_EQ(path.status, NetworkPath::Status::unsatisfied);
    EXPECT_TRUE(path.interfaces.empty());
}

TEST(NetworkPathBuilderTest, ADefaultRouteOverAnUpLinkSatisfiesThePath) {
    const auto path = build({link(1, "lo", IFF_UP | IFF_RUNNING | IFF_LOOPBACK, ARPHRD_LOOPBACK), link(2, "eth0"),
                             link(3, "wlan0"), route(3)});

    EXPECT_EQ(path.status, NetworkPath::Status::satisfied);
    EXPECT_THAT(path.interfaces, ElementsAre(NetworkInterface{"wlan0", Type::wifi}));
}

TEST(NetworkPathBuilderTest, ALinkWithoutCarrierOrSwitchedOffDoesNotCount) {
    for (unsigned flags : {unsigned(IFF_UP), unsigned(IFF_RUNNING), 0u}) {
        const auto path = build({link(2, "eth0", flags), route(2)});
        EXPECT_EQ(path.status, NetworkPath::Status::unsatisfied) << flags;
    }
}

TEST(NetworkPathBuilderTest, RoutesOutsideTheMainTableAreIgnoredAndIpv6Counts) {
    EXPECT_EQ(build({link(2, "eth0"), route(2, 0, AF_INET, 100)}).status, NetworkPath::Status::unsatisfied);
    EXPECT_EQ(build({link(2, "eth0"), route(2, 0, AF_INET6)}).status, NetworkPath::Status::satisfied);
    // A table number past 255 comes as an attribute.
    EXPECT_EQ(build({link(2, "eth0"), Message(route(2)).integer(RTA_TABLE, 1000)}).status,
              NetworkPath::Status::unsatisfied);
}

TEST(NetworkPathBuilderTest, AMultipathDefaultRouteUsesEveryHop) {
    const auto path = build({link(2, "eth0"), link(3, "wwan0", IFF_UP | IFF_RUNNING, ARPHRD_NONE), link(4, "eth1"),
                             multipathRoute({2, 3})});

    EXPECT_THAT(path.interfaces,
                ElementsAre(NetworkInterface{"eth0", Type::wiredEthernet}, NetworkInterface{"wwan0", Type::cellular}));
}

TEST(NetworkPathBuilderTest, ClassifiesLinksByDeviceTypeHardwareAndKind) {
    using Link = NetworkPathBuilder::Link;
    EXPECT_EQ(NetworkPathBuilder::classify(Link{"lo", IFF_LOOPBACK, ARPHRD_LOOPBACK, ""}, ""), Type::loopback);
    EXPECT_EQ(NetworkPathBuilder::classify(Link{"wlan0", 0, ARPHRD_ETHER, ""}, "wlan"), Type::wifi);
    EXPECT_EQ(NetworkPathBuilder::classify(Link{"wwan0", 0, ARPHRD_NONE, ""}, "wwan"), Type::cellular);
    EXPECT_EQ(NetworkPathBuilder::classify(Link{"eth0", 0, ARPHRD_ETHER, ""}, ""), Type::wiredEthernet);
    EXPECT_EQ(NetworkPathBuilder::classify(Link{"veth0", 0, ARPHRD_ETHER, "veth"}, ""), Type::other);
    EXPECT_EQ(NetworkPathBuilder::classify(Link{"br0", 0, ARPHRD_ETHER, ""}, "bridge"), Type::other);
    EXPECT_EQ(NetworkPathBuilder::classify(Link{"tun0", 0, ARPHRD_NONE, "tun"}, ""), Type::other);
    EXPECT_EQ(NetworkPathBuilder::classify(Link{"ppp0", 0, ARPHRD_PPP, ""}, ""), Type::other);
}

TEST(NetworkPathBuilderTest, TheLinkKindIsReadFromTheNestedLinkInfo) {
    const auto path = build({link(5, "veth1", IFF_UP | IFF_RUNNING, ARPHRD_ETHER, "veth"), route(5)});

    EXPECT_THAT(path.interfaces, ElementsAre(NetworkInterface{"veth1", Type::other}));
}

TEST(NetworkPathBuilderTest, TruncatedMessagesAreIgnored) {
    nlmsghdr bare{};
    bare.nlmsg_type = RTM_NEWLINK;
    bare.nlmsg_len = sizeof(bare);
    NetworkPathBuilder builder;
    builder.add(&bare);
    bare.nlmsg_type = RTM_NEWROUTE;
    builder.add(&bare);

    EXPECT_EQ(builder.build(nullptr).status, NetworkPath::Status::unsatisfied);
}

} // namespace
