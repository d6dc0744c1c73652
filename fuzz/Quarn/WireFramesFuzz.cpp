// Any byte stream as it arrives on an engine link: every frame read must be exactly the bytes the stream holds at
// that place, and reading must stop at an oversized frame or an unknown channel.
#include "Quarn/Wire/FrameSocket.h"
#include "Quarn/Wire/WireProtocol.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

using quarn::wire::Frame;
using quarn::wire::FrameSocket;

namespace {

uint32_t lengthAt(const uint8_t* header) {
    return (uint32_t(header[1]) << 24) | (uint32_t(header[2]) << 16) | (uint32_t(header[3]) << 8) | header[4];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Whole inputs fit in the socket's buffer, so the writer never has to wait for the reader.
    if (size > 64 * 1024)
        return 0;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return 0;
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(pair[1], data + written, size - written);
        if (n <= 0)
            break;
        written += size_t(n);
    }
    ::close(pair[1]);
    FUZZ_CHECK(written == size);

    FrameSocket reader(pair[0]);
    size_t at = 0;
    Frame frame;
    for (;;) {
        const auto result = reader.read(frame);
        if (result == FrameSocket::ReadResult::frame) {
            FUZZ_CHECK(size - at >= 5);
            FUZZ_CHECK(frame.channel == data[at] && frame.channel < quarn::wire::kChannelCount);
            FUZZ_CHECK(frame.payload.size() == lengthAt(data + at));
            FUZZ_CHECK(size - at - 5 >= frame.payload.size());
            FUZZ_CHECK(frame.payload.empty() ||
                       std::memcmp(frame.payload.data(), data + at + 5, frame.payload.size()) == 0);
            at += 5 + frame.payload.size();
            continue;
        }
        if (result == FrameSocket::ReadResult::malformed) {
            FUZZ_CHECK(size - at >= 5);
            FUZZ_CHECK(data[at] >= quarn::wire::kChannelCount || lengthAt(data + at) > quarn::wire::kMaxPayload);
        } else {
            FUZZ_CHECK(result == FrameSocket::ReadResult::closed);
            // The stream ended: nothing, or a frame cut short.
            FUZZ_CHECK(at == size || size - at < 5 || size - at - 5 < lengthAt(data + at));
        }
        break;
    }
    return 0;
}
