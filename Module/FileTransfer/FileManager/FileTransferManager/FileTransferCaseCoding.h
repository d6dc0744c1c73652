#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// Enumerations of the transfer records travel as an object with exactly one member named after the case; its value
// is an object holding the case's fields (empty for a case without fields).
namespace FileTransferCaseCoding {

inline constexpr std::string_view kInvalidKeyCount = "Invalid number of keys found, expected one.";

struct CaseMember {
    std::size_t index = 0;
    json::Node value;
};

// The one known case of `node`: the position of its name in `names` and the member's value, which must be an
// object. Members with other names are ignored; none or several known ones fail.
[[nodiscard]] std::optional<CaseMember> decode(json::Node node, json::Decoder& decoder,
                                               std::span<const std::string_view> names);

// Starts the case's object ({"name":{"); the caller writes the fields and calls end().
void begin(json::Writer& writer, std::string_view name);
void end(json::Writer& writer);
// A case without fields: {"name":{}}.
void encodeBare(json::Writer& writer, std::string_view name);

} // namespace FileTransferCaseCoding
