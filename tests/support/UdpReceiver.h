#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Datagrams arriving at one loopback address and port (0: any free port), collected as they are read. Loopback
// delivers within the sender's call, so what was sent before is there to read.
class UdpReceiver {
public:
    UdpReceiver(const char* address, uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        inet_pton(AF_INET, address, &local.sin_addr);
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) == 0;
        socklen_t size = sizeof(local);
        if (bound_ && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &size) == 0)
            port_ = ntohs(local.sin_port);
    }
    ~UdpReceiver() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    UdpReceiver(const UdpReceiver&) = delete;
    UdpReceiver& operator=(const UdpReceiver&) = delete;

    using Pair = std::pair<std::unique_ptr<UdpReceiver>, std::unique_ptr<UdpReceiver>>;
    // A receiver on `first` at a free port and one on `second` at the same number; empty when after a few tries
    // the number was always taken on `second`.
    static Pair samePort(const char* first, const char* second) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            auto one = std::make_unique<UdpReceiver>(first, 0);
            auto two = std::make_unique<UdpReceiver>(second, one->port());
            if (one->bound() && two->bound())
                return {std::move(one), std::move(two)};
        }
        return {};
    }

    [[nodiscard]] bool bound() const { return bound_; }
    [[nodiscard]] uint16_t port() const { return port_; }
    // Everything received so far.
    const std::vector<std::vector<uint8_t>>& datagrams() {
        std::vector<uint8_t> buffer(2048);
        while (bound_) {
            const auto size = ::recv(fd_, buffer.data(), buffer.size(), 0);
            if (size < 0)
                break;
            received_.emplace_back(buffer.begin(), buffer.begin() + size);
        }
        return received_;
    }

private:
    int fd_ = -1;
    bool bound_ = false;
    uint16_t port_ = 0;
    std::vector<std::vector<uint8_t>> received_;
};
