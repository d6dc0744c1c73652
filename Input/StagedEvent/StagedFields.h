#pragma once

#include "Input/Core/EventVocabulary.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace input {

// The values a parser takes from a captured event. For mobile sources the pointer fields hold finger data.
struct StagedFields {
    std::string_view action = vocab::kUnknown; // always one of the vocabulary's words
    int32_t buttonCode = -1;
    int32_t deltaX = 0;
    int32_t deltaY = 0;
    int32_t absX = 0;
    int32_t absY = 0;
    int32_t relX = 0;
    int32_t relY = 0;
    int32_t keyCode = 0;
};

// What a recognised action reads from its event.
enum class StagedRow {
    button,      // "button", required
    scroll,      // "delta_x" and "delta_y", at least one
    absolute,    // "abs_x" and "abs_y", both
    relative,    // "delta_x" and "delta_y", both
    variety,     // "rel_x" and "rel_y", both
    key,         // "key", required
    virtualKeys, // "virtual_keys_config" as a text, required
};

struct StagedRule {
    std::string_view action;
    StagedRow row;
};

// Parses one captured text by a family's rules. True when the text is one JSON object whose "action" matches a
// rule and whose members that rule reads are present with the right types; the fields are filled then. Any other
// text, including members of the wrong type or out of the 32-bit range, is not an event.
[[nodiscard]] bool parseStagedText(std::string_view text, std::span<const StagedRule> rules, StagedFields& fields,
                                   std::string* virtualKeysConfig);

} // namespace input
