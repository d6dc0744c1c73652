#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sockaddr;

namespace quarn::wire {

struct Frame {
    uint8_t channel = 0;
    std::vector<uint8_t> payload;
};

// A TCP or local-socket link carrying frames. Any thread may send whole frames; one thread at a time reads.
class FrameSocket final {
public:
    enum class ReadResult { frame, closed, timedOut, malformed };
    struct Part {
        const void* data;
        size_t length;
    };

    // Takes the descriptor over.
    explicit FrameSocket(int fd);
    ~FrameSocket();
    FrameSocket(const FrameSocket&) = delete;
    FrameSocket& operator=(const FrameSocket&) = delete;

    // Null when the host cannot be reached within the time limit.
    [[nodiscard]] static std::unique_ptr<FrameSocket> connect(const std::string& host, uint16_t port,
                                                              std::chrono::milliseconds limit);

    // A local socket: a path, or '@' and an abstract name. Null when nothing listens there.
    [[nodiscard]] static std::unique_ptr<FrameSocket> connectLocal(const std::string& path,
                                                                   std::chrono::milliseconds limit);

    // The frame's payload is the parts one after the other. False once the link is broken or shut down.
    bool send(uint8_t channel, std::initializer_list<Part> parts);
    bool send(uint8_t channel, const void* data, size_t length) { return send(channel, {Part{data, length}}); }

    // Blocks until a whole frame is in, the link ends, or the limit (when not negative) has passed. A time-out
    // in the middle of a frame leaves the link unusable.
    ReadResult read(Frame& frame, std::chrono::milliseconds limit = std::chrono::milliseconds(-1));

    // Wakes a blocked reader and fails every later send; the descriptor is closed by the destructor.
    void shutdown();

private:
    static std::unique_ptr<FrameSocket> connectTo(int family, int protocol, const sockaddr* address, unsigned length,
                                                  std::chrono::milliseconds limit);
    ReadResult fill(uint8_t* out, size_t length, std::chrono::steady_clock::time_point deadline, bool timed);
    ReadResult receiveSome(uint8_t* out, size_t capacity, size_t& received,
                           std::chrono::steady_clock::time_point deadline, bool timed);

    const int fd_;
    std::mutex sendMutex_;
    std::vector<uint8_t> buffer_;
    size_t bufferStart_ = 0;
    size_t bufferEnd_ = 0;
};

} // namespace quarn::wire
