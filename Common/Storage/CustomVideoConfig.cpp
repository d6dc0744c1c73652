/*
 * Codes a resolution as a bare JSON array, width first and height second, an order that decoding
 * and encoding must share.
 */
#include "Common/Storage/CustomVideoConfig.h"

namespace json {

bool Codec<VideoResolution>::decode(Node node, VideoResolution& out, Decoder& decoder) {
    if (!node.isArray())
        return detail::mismatch(node, decoder, "an array");
    // Elements after the second are ignored: [1920, 1080, 7] reads as 1920 by 1080.
    if (node.size() < 2)
        return decoder.fail(valueNotFound, "A resolution needs a width and a height.");
    VideoResolution value;
    {
        auto scope = decoder.index(0);
        if (!Codec<double>::decode(node.element(0), value.width, decoder))
            return false;
    }
    {
        auto scope = decoder.index(1);
        if (!Codec<double>::decode(node.element(1), value.height, decoder))
            return false;
    }
    // Assigned only once both numbers have decoded, so a failure leaves the caller's value
    // untouched.
    out = value;
    return true;
}

void Codec<VideoResolution>::encode(Writer& writer, const VideoResolution& value) {
    writer.startArray();
    writer.number(value.width);
    writer.number(value.height);
    writer.endArray();
}

} // namespace json
