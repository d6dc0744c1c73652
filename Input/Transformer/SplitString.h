#pragma once

#include <string_view>
#include <vector>

namespace input {

// The pieces between separators, in order. A separator at the very end adds no empty piece, two in a row give an
// empty piece between them, and the empty text gives no pieces.
[[nodiscard]] std::vector<std::string_view> SplitString(std::string_view text, char separator);

} // namespace input
