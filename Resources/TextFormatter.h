#pragma once

#include <optional>
#include <string>
#include <string_view>

// Fills a table text. The table's texts know two marks only: "%@" for the one argument and "%%" for a percent sign.
// Anything else after a percent sign is copied as it stands, and a "%@" with no argument left to take stays "%@":
// a text never reads an argument it was not given.
[[nodiscard]] std::string formatText(std::string_view format, std::optional<std::string_view> argument = std::nullopt);
