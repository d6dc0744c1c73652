#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace input {

// One row of a key or button table: a platform-neutral label and one platform's code for it.
struct LabelCodeRow {
    std::string_view label;
    int32_t code;
};

// The label of the first row with the code (earlier rows win where codes are shared); empty when none has it.
[[nodiscard]] constexpr std::string_view labelForCode(std::span<const LabelCodeRow> rows, int32_t code) {
    for (const LabelCodeRow& row : rows) {
        if (row.code == code)
            return row.label;
    }
    return {};
}

// The code of the row with exactly that label (case and every byte count); `missing` when no row has it.
[[nodiscard]] constexpr int32_t codeForLabel(std::span<const LabelCodeRow> rows, std::string_view label,
                                             int32_t missing) {
    for (const LabelCodeRow& row : rows) {
        if (row.label == label)
            return row.code;
    }
    return missing;
}

} // namespace input
