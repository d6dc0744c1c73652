// A simulated device stands for one elsewhere on the internet: when its own path to the service fails for longer
// than its room's few reconnects, it keeps coming back, and once back it takes a control session.

#include "tests/integration/ControlSession/ControlSessionLoopbackFixture.h"

#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

sockaddr_un abstractAddress(const std::string& name, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// The device's path to the broker, which the test cuts and mends: while cut nothing listens at its address and
// every link through it is closed, as when the device's own network fails.
class CuttableRelay final {
public:
    // `target` is an abstract local address ("unix:@name"), the broker's.
    explicit CuttableRelay(const std::string& target)
        : target_(target.substr(std::strlen("unix:@"))),
          name_("velkor-relay-" + std::to_string(::getpid()) + "-" + std::to_string(++count_)),
          wake_(::eventfd(0, EFD_CLOEXEC)) {
        accepter_ = std::thread([this] { run(); });
        mend();
    }
    ~CuttableRelay() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        poke();
        accepter_.join();
        shutDownLinks();
        for (auto& pump : pumps_)
            pump.join();
        for (int fd : links_)
            ::close(fd);
        ::close(wake_);
    }

    [[nodiscard]] std::string address() const { return "unix:@" + name_; }

    void cut() {
        setOpen(false);
        shutDownLinks();
    }
    void mend() { setOpen(true); }

private:
    void setOpen(bool open) {
        std::unique_lock lock(mutex_);
        open_ = open;
        lock.unlock();
        poke();
        lock.lock();
        changed_.wait(lock, [&] { return listening_ == open; });
    }
    void poke() const {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
    }
    void shutDownLinks() {
        std::lock_guard lock(mutex_);
        for (int fd : links_)
            ::shutdown(fd, SHUT_RDWR);
    }

    void run() {
        int listener = -1;
        for (;;) {
            bool open = false;
            {
                std::lock_guard lock(mutex_);
                if (stopping_)
                    break;
                open = open_;
            }
            if (open != (listener >= 0)) {
                if (open) {
                    socklen_t length = 0;
                    const sockaddr_un address = abstractAddress(name_, length);
                    listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    EXPECT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), length), 0)
                        << std::strerror(errno);
                    EXPECT_EQ(::listen(listener, 16), 0);
                } else {
                    ::close(listener);
                    listener = -1;
                }
                std::lock_guard lock(mutex_);
                listening_ = listener >= 0;
                changed_.notify_all();
            }
            pollfd entries[2] = {{wake_, POLLIN, 0}, {listener, POLLIN, 0}};
            if (::poll(entries, listener >= 0 ? 2 : 1, -1) < 0)
                continue;
            if (entries[0].revents & POLLIN) {
                uint64_t value = 0;
                [[maybe_unused]] const auto read = ::read(wake_, &value, sizeof value);
            }
            if (listener >= 0 && (entries[1].revents & POLLIN))
                relay(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
        }
        if (listener >= 0)
            ::close(listener);
    }

    void relay(int device) {
        if (device < 0)
            return;
        socklen_t length = 0;
        const sockaddr_un address = abstractAddress(target_, length);
        const int broker = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(broker, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
            ::close(broker);
            ::close(device);
            return;
        }
        std::lock_guard lock(mutex_);
        links_.push_back(device);
        links_.push_back(broker);
        pumps_.emplace_back([device, broker] { pump(device, broker); });
        pumps_.emplace_back([device, broker] { pump(broker, device); });
    }

    static void pump(int from, int to) {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(from, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            bool sent = true;
            for (ssize_t done = 0; sent && done < got;) {
                const ssize_t wrote = ::send(to, buffer + done, size_t(got - done), MSG_NOSIGNAL);
                if (wrote < 0 && errno == EINTR)
                    continue;
                sent = wrote > 0;
                done += sent ? wrote : 0;
            }
            if (!sent)
                break;
        }
        ::shutdown(from, SHUT_RDWR);
        ::shutdown(to, SHUT_RDWR);
    }

    static inline int count_ = 0;
    const std::string target_;
    const std::string name_;
    const int wake_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool listening_ = false;
    bool stopping_ = false;
    std::vector<int> links_;
    std::vector<std::thread> pumps_;
    std::thread accepter_;
};

class DeviceRejoinLoopbackTest : public ControlSessionLoopbackTest {
protected:
    // Moves the dispatch clock (the device's pause before making its room again) while the engine's own retries
    // run in real time; generous, as a sanitizer build on a busy machine needs.
    static bool waitRejoining(const std::function<bool()>& predicate) {
        for (int i = 0; i < 600; ++i) {
            testLoop().advance(SimDevice::kFirstRejoinPause);
            if (testLoop().runUntil(predicate, std::chrono::milliseconds(100)))
                return true;
        }
        return false;
    }

    // Outlives the session and the device, which end in TearDown.
    std::unique_ptr<CuttableRelay> relay;
};

TEST_F(DeviceRejoinLoopbackTest, ADeviceCutOffPastItsRoomsReconnectsComesBackAndTakesASession) {
    relay = std::make_unique<CuttableRelay>(DevServiceSignaling::deviceAddress());
    SimDeviceOptions options;
    options.deviceId = kDevice;
    options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
    device = SimDevice::create(std::move(options));
    ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {relay->address()}));
    ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
    auto* broker = DevServiceSignaling::broker();
    ASSERT_TRUE(broker->waitForMembers(kDevice, {1, 0}));

    // Each room tries its link three more times, then gives up; the device makes it anew, again and again.
    relay->cut();
    ASSERT_TRUE(waitRejoining([&] { return device->roomsMade() >= 3; }));
    EXPECT_NE(device->roomState(), ConnectionControlledRoomCreated);
    EXPECT_EQ(broker->members(kDevice).controlled, 0u);

    relay->mend();
    ASSERT_TRUE(waitRejoining([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
    EXPECT_TRUE(broker->waitForMembers(kDevice, {1, 0}));
    startSession();
    ASSERT_TRUE(waitForPicture([&] { return !manager->controlStreamerModel().isFirstDisplay; }));
    EXPECT_EQ(device->connectedPeers().size(), 1u);
}

} // namespace
