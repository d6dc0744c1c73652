#include "Extension/String+Helpers.h"

#include <cstddef>
#include <memory>
#include <unicode/ubrk.h>
#include <unicode/utf8.h>
#include <unicode/utext.h>

std::vector<std::string> chunked(std::string_view text, int count) {
    std::vector<std::string> pieces;
    if (text.empty() || count < 1)
        return pieces;

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), utext_close);
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status),
                                                                  ubrk_close);
    if (U_SUCCESS(status))
        ubrk_setUText(breaks.get(), utext.get(), &status);
    if (U_FAILURE(status)) {
        // Without the break iterator every byte counts as a character: the pieces still cover the whole text.
        for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(count))
            pieces.emplace_back(text.substr(at, static_cast<std::size_t>(count)));
        return pieces;
    }

    // Boundaries are byte offsets into the UTF-8 text.
    int32_t start = ubrk_first(breaks.get());
    int characters = 0;
    for (int32_t end = ubrk_next(breaks.get()); end != UBRK_DONE; end = ubrk_next(breaks.get())) {
        if (++characters == count) {
            pieces.emplace_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
            start = end;
            characters = 0;
        }
    }
    if (static_cast<std::size_t>(start) < text.size())
        pieces.emplace_back(text.substr(static_cast<std::size_t>(start)));
    return pieces;
}

bool isValidUTF8(std::string_view text) {
    // ICU refuses overlong forms, surrogates and values past U+10FFFF.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<std::ptrdiff_t>(text.size());
    std::ptrdiff_t at = 0;
    while (at < length) {
        UChar32 scalar = 0;
        U8_NEXT(bytes, at, length, scalar);
        if (scalar < 0)
            return false;
    }
    return true;
}
