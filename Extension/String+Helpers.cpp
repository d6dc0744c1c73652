#include "Extension/String+Helpers.h"

#include <memory>
#include <unicode/ubrk.h>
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
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // overlong
            else if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90; // overlong
            else if (lead == 0xF4)
                high = 0x8F; // beyond U+10FFFF
        } else {
            return false;
        }
        if (i + length > size)
            return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}
