#pragma once

#include <string>

// What the unlock password fields keep of a change, in UTF-16 code units as the fields count them: at most 50,
// and in the plain field only printable ASCII without the backslash. The secure field is not filtered, so its
// characters reach the plain field unchanged when the user shows the password.
namespace UnlockPasswordFilter {

inline constexpr std::size_t kMaxLength = 50;

[[nodiscard]] bool isAllowedInPlainField(char16_t character);
// The text the field should hold after a change; equal to `text` when nothing needs changing.
[[nodiscard]] std::u16string filtered(const std::u16string& text, bool plainField);

} // namespace UnlockPasswordFilter
