#pragma once

#include "Ruvane/Geometry.h"

// Where an assistance code field keeps its text: a fixed 80-point rectangle 7 points in, centred vertically at the
// text's natural height, so the small buttons at the field's right end never sit under the text.
struct AssistanceTextFiledCell final {
    static constexpr double kTextX = 7;
    static constexpr double kTextWidth = 80;

    [[nodiscard]] static Ruvane::Rect limitedTextRect(const Ruvane::Rect& bounds, double naturalHeight);
};
