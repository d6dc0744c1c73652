#pragma once

#include <string_view>

// What one box of the code row lets through: nothing or one decimal digit.
class CodeInputRules final {
public:
    CodeInputRules() = delete;

    [[nodiscard]] static bool isPartialStringValid(std::string_view proposed);
};
