#pragma once

#include <string>

// Numbers shown or reported by the program read the same under every user locale: the process locale (which the
// toolkit sets from the environment) would turn "1.50" into "1,50" beside texts that keep the point.

// The value with `decimals` digits after a point, as "%.*f" writes it in the C locale.
[[nodiscard]] std::string fixedText(double value, int decimals);

// The value as "%g" writes it in the C locale: six significant digits, no trailing zeros.
[[nodiscard]] std::string shortestText(double value);
