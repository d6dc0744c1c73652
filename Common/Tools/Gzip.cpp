/*
 * Compresses a block of bytes in a single deflate call, into a buffer sized beforehand for the
 * worst case.
 */
#include "Common/Tools/Gzip.h"

#include <zlib.h>

std::optional<std::string> gzipCompressed(std::string_view data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound needs the initialised stream, since the bound depends on its settings and the
    // gzip wrapper.
    std::string output(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    const int result = deflate(&stream, Z_FINISH);
    const uLong written = stream.total_out;
    // Runs on success and failure alike, so zlib's memory is released before either return.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    // Cuts the worst-case buffer down to the bytes really produced.
    output.resize(written);
    return output;
}
