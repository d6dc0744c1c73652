#include "Platform/linux/NetworkPathMonitor_linux.h"

#include "Platform/DispatchQueue.h"
#include "Platform/linux/NetworkPathBuilder.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// NLMSG_OK, without its comparison of the header's unsigned length with the signed count left.
bool messageFits(const nlmsghdr* message, int length) {
    return length >= int(sizeof(nlmsghdr)) && message->nlmsg_len >= sizeof(nlmsghdr) &&
           message->nlmsg_len <= unsigned(length);
}

std::string deviceTypeOf(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return {};
    std::ifstream in("/sys/class/net/" + name + "/uevent");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("DEVTYPE=", 0) == 0)
            return line.substr(8);
    return {};
}

// Sends one dump request and feeds every answer to the builder. False when the kernel could not be asked.
bool dump(int fd, unsigned short type, NetworkPathBuilder& builder) {
    struct {
        nlmsghdr header;
        rtgenmsg body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtgenmsg));
    request.header.nlmsg_type = type;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = type;
    request.body.rtgen_family = AF_UNSPEC;
    if (::send(fd, &request, request.header.nlmsg_len, 0) < 0)
        return false;

    alignas(nlmsghdr) std::array<char, 32768> buffer{};
    for (;;) {
        const ssize_t received = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (received < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (received == 0)
            return false;
        int length = static_cast<int>(received);
        for (const auto* message = reinterpret_cast<const nlmsghdr*>(buffer.data()); messageFits(message, length);
             message = NLMSG_NEXT(message, length)) {
            if (message->nlmsg_type == NLMSG_DONE)
                return true;
            if (message->nlmsg_type == NLMSG_ERROR)
                return false;
            builder.add(message);
        }
    }
}

std::optional<NetworkPath> snapshot() {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return std::nullopt;
    NetworkPathBuilder builder;
    const bool ok = dump(fd, RTM_GETLINK, builder) && dump(fd, RTM_GETROUTE, builder);
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return builder.build(deviceTypeOf);
}

int openEventSocket() {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0)
        return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Empties the socket; a burst of changes then costs one recomputation.
void drain(int fd) {
    std::array<char, 8192> buffer{};
    for (;;) {
        const ssize_t received = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (received > 0 || (received < 0 && (errno == EINTR || errno == ENOBUFS)))
            continue;
        return;
    }
}

} // namespace

LinuxNetworkPathMonitor::~LinuxNetworkPathMonitor() {
    cancel();
}

void LinuxNetworkPathMonitor::start(DispatchQueue& queue, Handler handler) {
    std::lock_guard lock(mutex_);
    if (thread_.joinable())
        return;
    active_ = std::make_shared<std::atomic<bool>>(true);
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const int eventSocket = openEventSocket();
    thread_ = std::thread(&LinuxNetworkPathMonitor::run, this, &queue, std::move(handler), eventSocket, stopFd_);
}

void LinuxNetworkPathMonitor::cancel() {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable())
        return;
    active_->store(false);
    const uint64_t one = 1;
    if (stopFd_ >= 0)
        (void)!::write(stopFd_, &one, sizeof(one));
    thread_.join();
    if (stopFd_ >= 0)
        ::close(stopFd_);
    stopFd_ = -1;
}

void LinuxNetworkPathMonitor::run(DispatchQueue* queue, Handler handler, int eventSocket, int stopFd) {
    auto active = active_;
    std::optional<NetworkPath> delivered;
    auto deliver = [&](const NetworkPath& path) {
        if (delivered && *delivered == path)
            return;
        delivered = path;
        queue->async([handler, path, active] {
            if (active->load())
                handler(path);
        });
    };

    if (eventSocket < 0) {
        // Without rtnetlink (a locked-down sandbox) nothing can be watched; the network is taken as usable so that
        // callers waiting for connectivity are not held back for ever.
        deliver({NetworkPath::Status::satisfied, {}});
    } else if (auto path = snapshot()) {
        deliver(*path);
    }

    while (eventSocket >= 0) {
        std::array<pollfd, 2> fds{{{eventSocket, POLLIN, 0}, {stopFd, POLLIN, 0}}};
        const int ready = ::poll(fds.data(), stopFd >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents)
            break;
        if (fds[0].revents & POLLNVAL)
            break;
        // POLLERR here is an overrun (ENOBUFS): changes were lost, which the fresh snapshot makes up for.
        drain(eventSocket);
        if (auto path = snapshot())
            deliver(*path);
    }
    if (eventSocket >= 0)
        ::close(eventSocket);
}
