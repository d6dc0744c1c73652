/*
 * Cuts, counts, checks and case-maps UTF-8 text with ICU. The cutting and counting functions share
 * graphemeEnds(), which lists as byte offsets where the user-perceived characters end, so that
 * pieces are plain substrings. The two scanning functions decode one code point at a time, and the
 * case functions go through UTF-16 and back.
 */
#include "Extension/String+Helpers.h"

#include <cstddef>
#include <memory>
#include <unicode/locid.h>
#include <unicode/ubrk.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace {

// The byte offsets after each user-perceived character, in order; without the break iterator every byte counts.
std::vector<std::size_t> graphemeEnds(std::string_view text) {
    std::vector<std::size_t> ends;
    if (text.empty())
        return ends;
    UErrorCode status = U_ZERO_ERROR;
    // The UText refers to the caller's bytes without copying them, so it must not outlive the
    // text; both handles are closed on every return.
    std::unique_ptr<UText, decltype(&utext_close)> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), utext_close);
    // ICU functions do nothing when handed a failed status, so one check after both opens is
    // enough.
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status),
                                                                  ubrk_close);
    if (U_SUCCESS(status))
        ubrk_setUText(breaks.get(), utext.get(), &status);
    if (U_FAILURE(status)) {
        for (std::size_t at = 1; at <= text.size(); ++at)
            ends.push_back(at);
        return ends;
    }
    // Moves to offset 0, which ends no character and is not recorded. Over a UTF-8 UText the
    // boundaries are byte offsets: a two-byte letter followed by "!" gives 2 and 3.
    ubrk_first(breaks.get());
    for (int32_t end = ubrk_next(breaks.get()); end != UBRK_DONE; end = ubrk_next(breaks.get()))
        ends.push_back(static_cast<std::size_t>(end));
    return ends;
}

} // namespace

std::vector<std::string> chunked(std::string_view text, int count) {
    std::vector<std::string> pieces;
    if (text.empty() || count < 1)
        return pieces;
    const auto ends = graphemeEnds(text);
    std::size_t start = 0;
    // Visits the last character of each full piece: with 5 characters and a count of 2, i is 1 and
    // 3, and the fifth character is left for the rest below.
    for (std::size_t i = static_cast<std::size_t>(count) - 1; i < ends.size(); i += static_cast<std::size_t>(count)) {
        pieces.emplace_back(text.substr(start, ends[i] - start));
        start = ends[i];
    }
    if (start < text.size())
        pieces.emplace_back(text.substr(start));
    return pieces;
}

int graphemeCount(std::string_view text) {
    return static_cast<int>(graphemeEnds(text).size());
}

std::string firstGraphemes(std::string_view text, int count) {
    if (count < 1)
        return {};
    const auto ends = graphemeEnds(text);
    if (ends.size() <= static_cast<std::size_t>(count))
        return std::string(text);
    return std::string(text.substr(0, ends[static_cast<std::size_t>(count) - 1]));
}

bool isValidUTF8(std::string_view text) {
    // ICU refuses overlong forms, surrogates and values past U+10FFFF.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<std::ptrdiff_t>(text.size());
    std::ptrdiff_t at = 0;
    while (at < length) {
        UChar32 scalar = 0;
        // Moves `at` past the sequence and gives a negative scalar when it is ill-formed.
        U8_NEXT(bytes, at, length, scalar);
        if (scalar < 0)
            return false;
    }
    return true;
}

bool includesChinese(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<std::ptrdiff_t>(text.size());
    std::ptrdiff_t at = 0;
    while (at < length) {
        UChar32 scalar = 0;
        U8_NEXT(bytes, at, length, scalar);
        // Ill-formed bytes give a negative scalar, fail this test and are passed over.
        if (scalar > 0x4E00 && scalar < 0x9FFF)
            return true;
    }
    return false;
}

std::string lowercased(std::string_view text) {
    std::string result;
    // The root locale makes the result independent of the user's language: "I" becomes "i" under
    // Turkish settings too.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(result);
    return result;
}

std::string uppercased(std::string_view text) {
    std::string result;
    // fromUTF8() turns ill-formed bytes into U+FFFD, so they do not come back unchanged.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(result);
    return result;
}
