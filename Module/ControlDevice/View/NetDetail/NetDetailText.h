#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ControlStateInfoModel;

// The network detail overlay's text for a model: one figure a line, and the stretches to colour where a figure
// crosses a warning threshold.
struct NetDetailText {
    enum class Colour { mid, high };
    struct Range {
        // Byte offsets into `text` (UTF-8).
        std::size_t start = 0;
        std::size_t length = 0;
        Colour colour = Colour::mid;
        friend bool operator==(const Range&, const Range&) = default;
    };
    std::string text;
    std::vector<Range> ranges;

    [[nodiscard]] static NetDetailText make(const ControlStateInfoModel& model);
};
