#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text cut into consecutive pieces of `count` user-perceived characters (an accented letter, an emoji with its
// modifiers count as one); the last piece holds the rest. An empty text, or a count below 1, gives no pieces.
[[nodiscard]] std::vector<std::string> chunked(std::string_view text, int count);

// The number of user-perceived characters of the text.
[[nodiscard]] int graphemeCount(std::string_view text);
// The first `count` user-perceived characters of the text (all of it when it has fewer; nothing for a count below 1).
[[nodiscard]] std::string firstGraphemes(std::string_view text, int count);

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values beyond U+10FFFF.
[[nodiscard]] bool isValidUTF8(std::string_view text);

// Whether a scalar of the text lies strictly between U+4E00 and U+9FFF: a name that transliterates to syllables.
[[nodiscard]] bool includesChinese(std::string_view text);

// The text in lower case by the root locale's rules: no locale tailoring, accents kept.
[[nodiscard]] std::string lowercased(std::string_view text);
// The text in upper case by the root locale's full mappings: one letter may become several ("ß" gives "SS").
[[nodiscard]] std::string uppercased(std::string_view text);
