#include "Quarn/Wire/FrameSocket.h"
#include "Quarn/Wire/SignalAddress.h"
#include "Quarn/Wire/SilenceWatch.h"
#include "Quarn/Wire/WireProtocol.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace quarn::wire;

// Silence grows between checks and ends with anything heard; a check far later than its tick (this process did
// not run) starts the count again, so a frozen process does not blame the other end when it wakes.
TEST(SilenceWatchTest, SilenceCountsOnlyTheTimeThisProcessRan) {
    using std::chrono::milliseconds;
    const auto start = SilenceWatch::Clock::time_point() + std::chrono::hours(1);
    SilenceWatch watch(milliseconds(100), start);
    auto at = start;
    for (int tick = 1; tick <= 30; ++tick) {
        at += milliseconds(100);
        EXPECT_EQ(watch.check(at), milliseconds(100 * tick));
    }
    watch.heard(at);
    EXPECT_EQ(watch.check(at + milliseconds(100)), milliseconds(100));
    // Frozen for a minute: the late check counts from itself.
    at += milliseconds(60100);
    EXPECT_EQ(watch.check(at), milliseconds(0));
    EXPECT_EQ(watch.check(at + milliseconds(100)), milliseconds(100));
    // A late tick within the allowance is still the other end's silence.
    EXPECT_EQ(watch.check(at + milliseconds(1100)), milliseconds(1100));
}

TEST(SignalAddressTest, AcceptsHostAndPortWithOptionalSchemeAndPath) {
    struct Case {
        const char* text;
        const char* host;
        uint16_t port;
    };
    const std::string longest(107, 'n');
    for (const Case& c :
         {Case{"127.0.0.1:4000", "127.0.0.1", 4000}, Case{"wss://signal.example:443/ws", "signal.example", 443},
          Case{"[::1]:9", "::1", 9}, Case{"localhost:65535/", "localhost", 65535}}) {
        SCOPED_TRACE(c.text);
        const auto address = SignalAddress::parse(c.text);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_TRUE(address->localPath.empty());
    }
    // A local socket's name is taken whole: a longer one would be cut to another socket's.
    for (const std::string& path : std::vector<std::string>{"/run/broker.sock", "@0001f", "@a:b/c", longest}) {
        SCOPED_TRACE(path);
        const auto address = SignalAddress::parse("unix:" + path);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->localPath, path);
        EXPECT_TRUE(address->host.empty());
    }
    for (const std::string& bad :
         std::vector<std::string>{"", "host", "host:", ":80", "host:0", "host:65536", "host:8o", "[::1]9", "ws://",
                                  "unix:", "unix:@", "unix:" + longest + "n", std::string("unix:/a\0b", 9)}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SignalAddress::parse(bad));
    }
}

class FrameSocketTest : public testing::Test {
protected:
    void SetUp() override {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        reader = std::make_unique<FrameSocket>(pair[0]);
        writerFd = pair[1];
    }
    void TearDown() override { ::close(writerFd); }
    void write(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(::write(writerFd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

    std::unique_ptr<FrameSocket> reader;
    int writerFd = -1;
};

TEST_F(FrameSocketTest, FramesArriveWholeHoweverTheBytesAreCut) {
    std::vector<uint8_t> stream;
    const std::vector<std::vector<uint8_t>> payloads{{}, {1, 2, 3}, std::vector<uint8_t>(300000, 7)};
    for (const auto& payload : payloads) {
        const uint32_t size = uint32_t(payload.size());
        stream.insert(stream.end(),
                      {kText, uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)});
        stream.insert(stream.end(), payload.begin(), payload.end());
    }
    std::thread writer([&] {
        // Cuts inside the header and inside the payloads.
        size_t offset = 0;
        for (size_t cut : {2u, 5u, 1u, 100000u}) {
            write({stream.begin() + long(offset), stream.begin() + long(offset + cut)});
            offset += cut;
        }
        write({stream.begin() + long(offset), stream.end()});
    });
    for (const auto& payload : payloads) {
        Frame frame;
        ASSERT_EQ(reader->read(frame, std::chrono::seconds(5)), FrameSocket::ReadResult::frame);
        EXPECT_EQ(frame.channel, kText);
        EXPECT_EQ(frame.payload, payload);
    }
    writer.join();
}

TEST(FrameSocketLimitsTest, OversizedOrUnknownFramesAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> header;
    };
    for (const Case& c : {Case{"length beyond the limit", {kFile, 0x04, 0x00, 0x00, 0x01}},
                          Case{"unknown channel", {kChannelCount, 0, 0, 0, 1}}}) {
        SCOPED_TRACE(c.name);
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        FrameSocket reader(pair[0]);
        ASSERT_EQ(::write(pair[1], c.header.data(), c.header.size()), ssize_t(c.header.size()));
        Frame frame;
        EXPECT_EQ(reader.read(frame, std::chrono::seconds(5)), FrameSocket::ReadResult::malformed);
        ::close(pair[1]);
    }
}

TEST_F(FrameSocketTest, EndsAndTimeOutsAreToldApart) {
    Frame frame;
    EXPECT_EQ(reader->read(frame, std::chrono::milliseconds(1)), FrameSocket::ReadResult::timedOut);
    ::shutdown(writerFd, SHUT_WR);
    EXPECT_EQ(reader->read(frame, std::chrono::seconds(5)), FrameSocket::ReadResult::closed);
}

} // namespace
