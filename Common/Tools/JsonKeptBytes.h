#pragma once

#include <string>
#include <string_view>

namespace json {

// How text that is not UTF-8 (a file name in another encoding) is written. `utf8Only` refuses it; `kept` writes
// each byte outside a valid sequence as one of the private code points U+10FF80…U+10FFFF, which decoding with
// `kept` turns back into the byte. A reader that does not know the mapping still reads valid UTF-8 text. Those
// code points in the text itself are written byte by byte the same way, so every text comes back as it was.
enum class TextBytes { utf8Only, kept };

namespace keptBytes {

// The text as valid UTF-8, with the mapping above.
[[nodiscard]] std::string encoded(std::string_view text);
// The bytes back from `encoded`.
[[nodiscard]] std::string decoded(std::string_view text);

} // namespace keptBytes

} // namespace json
