#pragma once

#include <string>
#include <string_view>

// The rename pop-up's text rules: characters as the user sees them, at most 40 to confirm. Unlike the rename
// sheet, the field takes any length and an empty name may be confirmed; the caller decides what it means.
namespace EditMyComputerNameRules {

inline constexpr int kLimit = 40;

struct State {
    int count = 0;
    std::string counterText;
    // Colour assets of the counter and of the box's border, and the border's width.
    std::string counterColor;
    std::string borderColor;
    double borderWidth = 0.5;
    bool confirmEnabled = true;
    bool cleanHidden = true;
};

[[nodiscard]] State state(std::string_view text);
// Whether Return confirms the name.
[[nodiscard]] bool returnConfirms(std::string_view text);

} // namespace EditMyComputerNameRules
