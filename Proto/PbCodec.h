#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
} // namespace google::protobuf

// The binary form of the vexo_pb messages: the published protocol-buffer encoding, fields in number order and the
// kept unknown fields after them.
class PbCodec final {
public:
    // A float or double that compares equal to zero is left out, -0.0 included.
    [[nodiscard]] static std::string encode(const google::protobuf::Message& message);

    // Replaces `message` by the decoding of `bytes`. Fails, leaving `message` cleared, on input that is no valid
    // encoding: cut short, a malformed varint or length, more than 100 nested levels, or a string field that is
    // not UTF-8. Unknown fields, unknown enumeration numbers and mismatched wire types are kept, not errors.
    [[nodiscard]] static bool decode(std::string_view bytes, google::protobuf::Message& message);

    template <class T> [[nodiscard]] static std::optional<T> decode(std::string_view bytes) {
        std::optional<T> result(std::in_place);
        if (!decode(bytes, *result)) {
            result.reset();
        }
        return result;
    }
};
