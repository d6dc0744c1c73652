#include "Quarn/Wire/FrameSocket.h"

#include "Quarn/Wire/WireProtocol.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace quarn::wire {

namespace {

constexpr size_t kBufferSize = 256 * 1024;
constexpr size_t kGrowStep = 1024 * 1024;
// The header and up to seven parts go out in one call.
constexpr size_t kMaxParts = 8;

void tune(int fd) {
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.ss_family == AF_UNIX)
        return;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// A connect whose packets are lost is begun afresh this often: the kernel resends its first packet only after 1,
// 3 and 7 s, so a path that comes back in the meantime would go unnoticed for seconds, past the caller's limit.
constexpr std::chrono::milliseconds kConnectRestart{500};

enum class Connecting { connected, refused, unanswered };

Connecting waitConnected(int fd, std::chrono::milliseconds limit) {
    pollfd entry{fd, POLLOUT, 0};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int result = ::poll(&entry, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
        if (result > 0)
            break;
        if (result == 0)
            return Connecting::unanswered;
        if (errno != EINTR)
            return Connecting::refused;
    }
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0 ? Connecting::connected
                                                                                    : Connecting::refused;
}

} // namespace

FrameSocket::FrameSocket(int fd) : fd_(fd), buffer_(kBufferSize) {
    tune(fd_);
}

FrameSocket::~FrameSocket() {
    ::close(fd_);
}

std::unique_ptr<FrameSocket> FrameSocket::connect(const std::string& host, uint16_t port,
                                                  std::chrono::milliseconds limit) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return nullptr;
    std::unique_ptr<FrameSocket> socket;
    for (addrinfo* entry = found; entry && !socket; entry = entry->ai_next)
        socket = connectTo(entry->ai_family, entry->ai_protocol, entry->ai_addr, entry->ai_addrlen, limit);
    ::freeaddrinfo(found);
    return socket;
}

std::unique_ptr<FrameSocket> FrameSocket::connectLocal(const std::string& path, std::chrono::milliseconds limit) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return nullptr;
    std::memcpy(address.sun_path, path.data(), path.size());
    // An abstract name is written with '@' for its leading zero byte and is exactly as long as given.
    if (path.front() == '@')
        address.sun_path[0] = '\0';
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (path.front() == '@' ? 0 : 1));
    return connectTo(AF_UNIX, 0, reinterpret_cast<const sockaddr*>(&address), length, limit);
}

std::unique_ptr<FrameSocket> FrameSocket::connectTo(int family, int protocol, const sockaddr* address, unsigned length,
                                                    std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, protocol);
        if (fd < 0)
            return nullptr;
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        Connecting outcome = Connecting::refused;
        if (::connect(fd, address, length) == 0) {
            outcome = Connecting::connected;
        } else if (errno == EINPROGRESS) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            outcome = waitConnected(fd, std::clamp(left, std::chrono::milliseconds(0), kConnectRestart));
        }
        if (outcome == Connecting::connected) {
            ::fcntl(fd, F_SETFL, flags);
            return std::make_unique<FrameSocket>(fd);
        }
        ::close(fd);
        if (outcome == Connecting::refused || std::chrono::steady_clock::now() >= deadline)
            return nullptr;
    }
}

bool FrameSocket::send(uint8_t channel, std::initializer_list<Part> parts) {
    size_t total = 0;
    for (const Part& part : parts)
        total += part.length;
    if (total > kMaxPayload || parts.size() >= kMaxParts)
        return false;
    uint8_t header[5] = {channel, static_cast<uint8_t>(total >> 24), static_cast<uint8_t>(total >> 16),
                         static_cast<uint8_t>(total >> 8), static_cast<uint8_t>(total)};
    iovec vectors[kMaxParts];
    size_t count = 0;
    vectors[count++] = {header, sizeof header};
    for (const Part& part : parts) {
        if (part.length > 0)
            vectors[count++] = {const_cast<void*>(part.data), part.length};
    }

    std::lock_guard lock(sendMutex_);
    iovec* current = vectors;
    size_t left = count;
    while (left > 0) {
        msghdr message{};
        message.msg_iov = current;
        message.msg_iovlen = left;
        const ssize_t sent = ::sendmsg(fd_, &message, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        size_t done = static_cast<size_t>(sent);
        while (left > 0 && done >= current->iov_len) {
            done -= current->iov_len;
            ++current;
            --left;
        }
        if (left > 0) {
            current->iov_base = static_cast<uint8_t*>(current->iov_base) + done;
            current->iov_len -= done;
        }
    }
    return true;
}

FrameSocket::ReadResult FrameSocket::read(Frame& frame, std::chrono::milliseconds limit) {
    const bool timed = limit.count() >= 0;
    const auto deadline = std::chrono::steady_clock::now() + (timed ? limit : std::chrono::milliseconds(0));
    uint8_t header[5];
    if (ReadResult result = fill(header, sizeof header, deadline, timed); result != ReadResult::frame)
        return result;
    const uint32_t length =
        (uint32_t(header[1]) << 24) | (uint32_t(header[2]) << 16) | (uint32_t(header[3]) << 8) | uint32_t(header[4]);
    if (length > kMaxPayload || header[0] >= kChannelCount)
        return ReadResult::malformed;
    frame.channel = header[0];
    // The payload grows with what arrives: a header alone never commits the memory it announces.
    frame.payload.clear();
    for (size_t done = 0; done < length;) {
        const size_t step = std::min<size_t>(length - done, kGrowStep);
        frame.payload.resize(done + step);
        if (ReadResult result = fill(frame.payload.data() + done, step, deadline, timed); result != ReadResult::frame)
            return result;
        done += step;
    }
    return ReadResult::frame;
}

FrameSocket::ReadResult FrameSocket::fill(uint8_t* out, size_t length, std::chrono::steady_clock::time_point deadline,
                                          bool timed) {
    if (length == 0)
        return ReadResult::frame;
    size_t done = std::min(length, bufferEnd_ - bufferStart_);
    if (done > 0)
        std::memcpy(out, buffer_.data() + bufferStart_, done);
    bufferStart_ += done;
    while (done < length) {
        const size_t missing = length - done;
        size_t received = 0;
        // Large payloads go straight to their place; small reads are gathered to save system calls.
        if (missing >= buffer_.size() / 2) {
            if (ReadResult result = receiveSome(out + done, missing, received, deadline, timed);
                result != ReadResult::frame)
                return result;
            done += received;
            continue;
        }
        if (ReadResult result = receiveSome(buffer_.data(), buffer_.size(), received, deadline, timed);
            result != ReadResult::frame)
            return result;
        bufferStart_ = 0;
        bufferEnd_ = received;
        const size_t take = std::min(missing, received);
        std::memcpy(out + done, buffer_.data(), take);
        bufferStart_ = take;
        done += take;
    }
    return ReadResult::frame;
}

FrameSocket::ReadResult FrameSocket::receiveSome(uint8_t* out, size_t capacity, size_t& received,
                                                 std::chrono::steady_clock::time_point deadline, bool timed) {
    for (;;) {
        if (timed) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return ReadResult::timedOut;
            pollfd entry{fd_, POLLIN, 0};
            const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
            if (ready == 0)
                return ReadResult::timedOut;
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                return ReadResult::closed;
            }
        }
        const ssize_t count = ::recv(fd_, out, capacity, 0);
        if (count > 0) {
            received = static_cast<size_t>(count);
            return ReadResult::frame;
        }
        if (count < 0 && errno == EINTR)
            continue;
        return ReadResult::closed;
    }
}

void FrameSocket::shutdown() {
    ::shutdown(fd_, SHUT_RDWR);
}

} // namespace quarn::wire
