// The broker as a member drives it: a logged-in controller (or a connection that never logs in) sends any bytes.
// A device is in the room to receive what is relayed. The broker must not crash, must answer until the member's
// link ends, and must then have let the member go while the device stays.
#include "DevService/Broker/SignalBroker.h"
#include "Quarn/Wire/FrameSocket.h"
#include "Quarn/Wire/WireProtocol.h"
#include "fuzz/support/FuzzCheck.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstddef>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using quarn::wire::Frame;
using quarn::wire::FrameSocket;

namespace {

constexpr char kRoom[] = "fuzz-room";

// Every run opens a connection of its own: on a machine that fuzzes many targets at once, the ports or the
// listener's queue may run short for a moment. Only a broker that stays out of reach is a finding.
int connectTo(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int error = 0;
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        error = errno;
        if (fd >= 0)
            ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::fprintf(stderr, "the broker cannot be reached: %s\n", std::strerror(error));
    return -1;
}

bool logIn(FrameSocket& socket, quarn::wire::Side side, const std::string& token) {
    const uint8_t op = uint8_t(quarn::wire::BrokerOp::login);
    const uint8_t sideByte = uint8_t(side);
    if (!socket.send(quarn::wire::kBroker, {{&op, 1}, {&sideByte, 1}, {token.data(), token.size()}}))
        return false;
    Frame frame;
    return socket.read(frame, std::chrono::seconds(5)) == FrameSocket::ReadResult::frame && frame.payload.size() == 5 &&
           frame.payload[0] == uint8_t(quarn::wire::BrokerOp::loggedIn);
}

struct Setting {
    std::unique_ptr<SignalBroker> broker = SignalBroker::start();
    std::string controllerToken;
    std::shared_ptr<FrameSocket> device;

    Setting() {
        FUZZ_CHECK(broker);
        controllerToken = broker->issueToken(kRoom, SignalBroker::Role::controller);
        const int fd = connectTo(broker->port());
        FUZZ_CHECK(fd >= 0);
        device = std::make_shared<FrameSocket>(fd);
        FUZZ_CHECK(
            logIn(*device, quarn::wire::Side::controlled, broker->issueToken(kRoom, SignalBroker::Role::controlled)));
        // The device reads whatever is relayed to it, for as long as the process runs.
        std::thread([device = device] {
            Frame frame;
            while (device->read(frame) == FrameSocket::ReadResult::frame) {
            }
        }).detach();
        // And pings each second as an engine does, so the broker never takes it for a silent member.
        std::thread([device = device] {
            const uint8_t op = uint8_t(quarn::wire::BrokerOp::ping);
            const uint8_t stamp[8] = {};
            while (device->send(quarn::wire::kBroker, {{&op, 1}, {stamp, sizeof stamp}}))
                std::this_thread::sleep_for(std::chrono::seconds(1));
        }).detach();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting* setting = new Setting;
    if (size == 0 || size > 64 * 1024)
        return 0;
    const int fd = connectTo(setting->broker->port());
    FUZZ_CHECK(fd >= 0);
    // Frames are read through a second descriptor of the same link; the fuzz bytes go out raw on the first.
    FrameSocket framed(::dup(fd));
    if ((data[0] & 1) == 0)
        FUZZ_CHECK(logIn(framed, quarn::wire::Side::controller, setting->controllerToken));
    std::thread writer([fd, data, size] {
        for (size_t written = 1; written < size;) {
            const ssize_t n = ::send(fd, data + written, size - written, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            written += size_t(n);
        }
        ::shutdown(fd, SHUT_WR);
    });
    // The broker answers (pongs) until it sees the end of the stream or a frame it refuses, then closes.
    Frame frame;
    while (framed.read(frame, std::chrono::seconds(10)) == FrameSocket::ReadResult::frame) {
    }
    writer.join();
    ::close(fd);
    FUZZ_CHECK(setting->broker->waitForMembers(kRoom, {1, 0}));
    return 0;
}
