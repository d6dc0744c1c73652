#pragma once

#include "Proto/VexoPbFwd.h"

#include <cstddef>
#include <string>

namespace google::protobuf {
class Message;
} // namespace google::protobuf

// Text renderings of messages. Names are the schema names: the protocol-buffer text format for diagnostics, the
// published JSON mapping with its default options (lower camel case names) for logs. Nothing parses them back.
class PbRendering final {
public:
    [[nodiscard]] static std::string text(const google::protobuf::Message& message);
    [[nodiscard]] static std::string json(const google::protobuf::Message& message);

    // What an ordinary log line says of an envelope: its case name, sequence number and payload size, e.g.
    // "rpcRequest seq=12 size=204830". Payloads never reach the log at this level.
    [[nodiscard]] static std::string logSummary(const VexoPb_Message& envelope);

    // The JSON rendering for debug logs, cut to at most maxBytes (plus a marker). Secrets and bulk are left out:
    // the unlock password, clipboard texts and data, and every bytes field (file blocks, images, lists).
    [[nodiscard]] static std::string debugJson(const google::protobuf::Message& message, std::size_t maxBytes = 2048);
};
