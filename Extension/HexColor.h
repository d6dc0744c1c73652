#pragma once

#include <string_view>

// A colour as four components from 0 to 1.
struct RgbaColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    friend bool operator==(const RgbaColor&, const RgbaColor&) = default;
};

// Colour of a text such as "#3A7BFC": trimmed and upper-cased; a leading "0X" and then a leading "#" are dropped
// from texts longer than five characters; exactly six hexadecimal characters remain for red, green and blue, opacity
// 1. Anything else is the clear colour. A pair that does not start with a hexadecimal digit counts as 0.
[[nodiscard]] RgbaColor parseHexColor(std::string_view text);

// The declarative views' variant: one leading "#" dropped; six characters are RRGGBB with opacity 1, eight are
// RRGGBBAA; any other length is black. The text is read as one hexadecimal number (an optional "0X" skipped, the
// leading hexadecimal digits taken, none giving 0).
[[nodiscard]] RgbaColor parseHexColorWithAlpha(std::string_view text);
