#pragma once

#include <cstddef>
#include <string>

// The unread badge's look as numbers, so the view only measures text and applies them.
struct RedDotBadge {
    static constexpr double kHeight = 14;
    static constexpr double kMinWidth = 14;

    // Hidden at 0.
    [[nodiscard]] static bool hidden(int number) { return number == 0; }
    // The number, or "99+" from 100 on.
    [[nodiscard]] static std::string text(int number);
    // The badge's width for a text of `characters` characters measured `textWidth` wide.
    [[nodiscard]] static double width(double textWidth, std::size_t characters);
};
