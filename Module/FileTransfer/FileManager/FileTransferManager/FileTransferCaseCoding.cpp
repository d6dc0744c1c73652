/*
 * Reads and writes an enumeration case as an object with one member named after it. The fields
 * stay with the caller: decode returns the member's value for it to read, and begin and end
 * bracket what it writes.
 */
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferCaseCoding.h"

#include <algorithm>

namespace FileTransferCaseCoding {

std::optional<CaseMember> decode(json::Node node, json::Decoder& decoder, std::span<const std::string_view> names) {
    if (!node.isObject()) {
        json::detail::mismatch(node, decoder, "an object");
        return std::nullopt;
    }
    std::optional<CaseMember> found;
    // Known names are counted, not members: with the names {a, b}, {"a":{}, "x":1} reads as a,
    // while {"a":{}, "b":{}} counts two and fails.
    std::size_t known = 0;
    for (std::size_t i = 0; i < node.size(); ++i) {
        const auto name = node.memberName(i);
        const auto match = std::find(names.begin(), names.end(), name);
        if (match == names.end())
            continue;
        ++known;
        found = CaseMember{static_cast<std::size_t>(match - names.begin()), node.memberValue(i)};
    }
    // Past this test exactly one match was made, so found holds a value below.
    if (known != 1) {
        decoder.fail(json::typeMismatch, kInvalidKeyCount);
        return std::nullopt;
    }
    auto scope = decoder.key(names[found->index]);
    if (!found->value.isObject()) {
        json::detail::mismatch(found->value, decoder, "an object");
        return std::nullopt;
    }
    return found;
}

void begin(json::Writer& writer, std::string_view name) {
    writer.startObject();
    writer.key(name);
    writer.startObject();
}

void end(json::Writer& writer) {
    writer.endObject();
    writer.endObject();
}

void encodeBare(json::Writer& writer, std::string_view name) {
    begin(writer, name);
    end(writer);
}

} // namespace FileTransferCaseCoding
