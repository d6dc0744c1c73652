#pragma once

#include <string>
#include <string_view>

// Local file names as the device and the user can take them: a name is bytes, which the protocol's texts
// (UTF-8 only) and the device's file system (no \ : * ? " < > | or control characters) may not hold.
namespace FileNameText {

// Whether `name` (its folders separated by "/") holds a character the device's file system cannot hold in a
// name: \ : * ? " < > | or a control character such as a line break.
[[nodiscard]] bool holdsCharacterDeviceRefuses(std::string_view name);
// The characters of `name` that the device refuses, each once, as the user reads them ("\n" for a line break),
// separated by spaces.
[[nodiscard]] std::string refusedCharacters(std::string_view name);
// A name as the user reads it, in UTF-8: a byte that is not UTF-8 becomes U+FFFD and a control character its
// escape (a line break "\n"), so that a notice shows it on one line in any font.
[[nodiscard]] std::string displayName(std::string_view name);

} // namespace FileNameText
