#include "Proto/CompressedList.h"

#include "Proto/PbCodec.h"

#include <algorithm>
#include <google/protobuf/message.h>
#include <zlib.h>

namespace {

// zlib marks levels 2 to 5 with the header 78 5E, which peers expect.
constexpr int kLevel = 5;

} // namespace

std::string CompressedList::compress(std::string_view serialized) {
    uLongf length = compressBound(static_cast<uLong>(serialized.size()));
    std::string out(length, '\0');
    const int result =
        compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(serialized.data()),
                  static_cast<uLong>(serialized.size()), kLevel);
    if (result != Z_OK) {
        return {};
    }
    out.resize(length);
    return out;
}

std::string CompressedList::compress(const google::protobuf::Message& list) {
    return compress(PbCodec::encode(list));
}

std::optional<std::string> CompressedList::inflate(std::string_view data, std::size_t maxBytes) {
    if (data.size() <= 6) {
        return std::nullopt;
    }
    const auto cmf = static_cast<unsigned char>(data[0]);
    const auto flg = static_cast<unsigned char>(data[1]);
    if ((cmf & 0x0F) != 8 || ((cmf << 8) | flg) % 31 != 0) {
        return std::nullopt;
    }
    const std::string_view deflated = data.substr(2, data.size() - 6);

    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());

    // Grow the output as it fills instead of trusting any size from the peer.
    std::string out;
    std::size_t produced = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        if (produced == out.size()) {
            if (out.size() >= maxBytes) {
                break;
            }
            out.resize(std::min(maxBytes, std::max<std::size_t>(4096, out.size() * 2)));
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, UINT32_MAX));
        const uInt before = stream.avail_out;
        result = ::inflate(&stream, Z_NO_FLUSH);
        produced += before - stream.avail_out;
        if (result == Z_BUF_ERROR && stream.avail_out == 0) {
            result = Z_OK; // only out of room: grow and go on
        }
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        return std::nullopt;
    }
    out.resize(produced);
    return out;
}

bool CompressedList::read(std::string_view data, google::protobuf::Message& list) {
    const auto inflated = inflate(data);
    if (!inflated) {
        list.Clear();
        return false;
    }
    return PbCodec::decode(*inflated, list);
}
