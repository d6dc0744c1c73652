// Statistics texts of the engine, read for both sides.
#include "Bridge/ConnectionStats.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The same text is parsed once per side, so a difference between the results comes from the
    // side alone.
    const auto controller = ConnectionStats::fromJSON(text, ConnectionStats::Side::controller);
    const auto controlled = ConnectionStats::fromJSON(text, ConnectionStats::Side::controlled);
    // The controlled side must leave both versions unset and, below, these two stream fields at
    // zero, even when the text supplies values for them.
    FUZZ_CHECK(!controlled.streamerVersion && !controlled.webrtcVersion);
    if (controlled.media_streams) {
        for (const auto& stream : *controlled.media_streams)
            FUZZ_CHECK(stream.frameNetworkLatency == 0 && stream.videoTrackIndex == 0);
    }
    (void)controller;
    return 0;
}
