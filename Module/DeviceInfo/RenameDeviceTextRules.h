#pragma once

#include <string>
#include <string_view>

// The rename sheet's text rules: at most 40 characters as the user sees them (an emoji with its modifiers, a letter
// with its accents count one), the counter and whether Save may be pressed.
namespace RenameDeviceTextRules {

inline constexpr int kLimit = 40;

[[nodiscard]] int count(std::string_view text);
// "n/40".
[[nodiscard]] std::string counterText(std::string_view text);
// The counter's colour asset.
[[nodiscard]] std::string counterColor(std::string_view text);
[[nodiscard]] bool saveEnabled(std::string_view text);

} // namespace RenameDeviceTextRules
