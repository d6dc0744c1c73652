// A packet from the peer: classified, decoded, read by the session readers, encoded again.
#include "Proto/FeatureLevels.h"
#include "Proto/FileTransferAnswers.h"
#include "Proto/PbCodec.h"
#include "Proto/PbEquality.h"
#include "Proto/PbRendering.h"
#include "Proto/PbUtf8.h"
#include "Proto/ReceivedPacket.h"
#include "Proto/RemoteCursor.h"
#include "Proto/ScreenSourcesReader.h"
#include "Proto/SystemMetricsReader.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Dispatches on the envelope's case to the matching reader, then tries the file-transfer readers
// whatever the case was. Results cast to void are run only to see that the call returns; the
// checks cover values that a caller would index or draw with.
void read(const VexoPb_Message& envelope) {
    FeatureLevels levels = FeatureLevels::own();
    switch (envelope.which_case()) {
    case VexoPb_Message::kSimpleAction:
        levels = FeatureLevels::fromEchoResponse(envelope.simple_action());
        break;
    case VexoPb_Message::kScreens: {
        const auto selection = ScreenSourcesReader::select(envelope.screens());
        // The chosen screen is an optional index into the peer's own list. It must be proven in
        // range before it is used below, because protobuf's indexed getter does no dependable
        // range check of its own. With two screens only 0 and 1 pass, and an empty list must yield
        // no index.
        if (selection.current) {
            FUZZ_CHECK(*selection.current < static_cast<std::size_t>(envelope.screens().screens_size()));
            (void)ScreenSourcesReader::currentResolution(
                envelope.screens().screens(static_cast<int>(*selection.current)));
        }
        break;
    }
    case VexoPb_Message::kSystemMetrics:
        (void)SystemMetricsReader::apply(envelope.system_metrics(), levels, {});
        break;
    case VexoPb_Message::kSystemStateChange:
        if (envelope.system_state_change().has_cursor_shape()) {
            const auto& shape = envelope.system_state_change().cursor_shape();
            // Once a shape counts as an image, a plan must exist for whatever width and height the
            // packet carried.
            if (RemoteCursor::kind(shape) == RemoteCursor::Kind::image) {
                const double factor = RemoteCursor::scaleFactor(1920, 1080, shape.width(), shape.height());
                const auto plan = RemoteCursor::imagePlan(shape, factor);
                FUZZ_CHECK(plan.has_value());
                // The hot spot must be a pixel inside the planned image: a width of 32 allows 0 to
                // 31. A plan of zero width or height fails too, since no value fits.
                FUZZ_CHECK(plan->hotSpotX >= 0 && plan->hotSpotX < plan->width);
                FUZZ_CHECK(plan->hotSpotY >= 0 && plan->hotSpotY < plan->height);
            }
            const auto position = RemoteCursor::pointerPosition(shape);
            // Holds for every shape, image or not. Both ends are allowed, and NaN fails because
            // its comparisons are false.
            FUZZ_CHECK(position.x >= 0 && position.x <= 1 && position.y >= 0 && position.y <= 1);
        }
        break;
    default:
        break;
    }
    // Stands outside the switch since the pointer itself tells whether the envelope holds a pushed
    // request; null skips the block.
    if (const auto* pushed = FileTransferAnswers::pushedRequest(envelope)) {
        (void)FileTransferAnswers::belongsToDownload(*pushed, 0);
        if (pushed->has_file_ask()) {
            (void)FileTransferAnswers::checkDownloadAsk(pushed->file_ask(), 3, 1000);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ReceivedPacket packet = ReceivedPacket::classify(bytes);
    if (packet.text) {
        FUZZ_CHECK(PbUtf8::isValid(*packet.text));
    }
    if (!packet.envelope) {
        return 0;
    }
    const VexoPb_Message& envelope = *packet.envelope;
    read(envelope);
    (void)PbRendering::logSummary(envelope);
    (void)PbEquality::hash(envelope);

    // Encoding what was decoded is stable from the first round on.
    const std::string once = PbCodec::encode(envelope);
    // The comparison is between two encodings, not with the input: protobuf accepts several byte
    // forms of one message, such as reordered fields, so the input may rightly differ from its
    // first encoding.
    const auto again = PbCodec::decode<VexoPb_Message>(once);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(PbCodec::encode(*again) == once);
    return 0;
}
