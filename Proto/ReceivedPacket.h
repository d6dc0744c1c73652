#pragma once

#include "Proto/VexoPb.h"

#include <optional>
#include <string>
#include <string_view>

// What one packet of the control, text or file channel holds. A packet is decoded as an envelope first and taken
// as UTF-8 text only when that fails. An envelope with no case that is not empty and is valid UTF-8 is handed to
// the text path as well: short plain texts ("hi") decode as envelopes holding only unknown fields.
struct ReceivedPacket final {
    std::optional<VexoPb_Message> envelope;
    std::optional<std::string> text;

    [[nodiscard]] static ReceivedPacket classify(std::string_view bytes);
};
