#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
} // namespace google::protobuf

// A serialized list (directory entries, transfer files) wrapped as a zlib stream: the header 78 5E, raw DEFLATE
// data and the Adler-32 of the uncompressed bytes, big-endian.
class CompressedList final {
public:
    // Lists from the peer inflate to at most this much; a larger one counts as unreadable.
    static constexpr std::size_t kMaxInflatedBytes = 64u << 20;

    [[nodiscard]] static std::string compress(std::string_view serialized);
    [[nodiscard]] static std::string compress(const google::protobuf::Message& list);

    // Accepts only more than 6 bytes with a valid zlib header (method 8, header divisible by 31) and inflates what
    // lies between the header and the last four bytes. The Adler-32 is not checked: peers rely on that.
    [[nodiscard]] static std::optional<std::string> inflate(std::string_view data,
                                                            std::size_t maxBytes = kMaxInflatedBytes);
    // Inflates and decodes into `list`; false, with `list` cleared, when either fails.
    [[nodiscard]] static bool read(std::string_view data, google::protobuf::Message& list);
};
