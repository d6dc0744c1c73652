#include "Extension/String+Helpers.h"

#include <memory>
#include <unicode/ubrk.h>
#include <unicode/utext.h>

namespace {

// The byte offsets after each user-perceived character, in order; without the break iterator every byte counts.
std::vector<std::size_t> graphemeEnds(std::string_view text) {
    std::vector<std::size_t> ends;
    if (text.empty())
        return ends;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), utext_close);
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status),
                                                                  ubrk_close);
    if (U_SUCCESS(status))
        ubrk_setUText(breaks.get(), utext.get(), &status);
    if (U_FAILURE(status)) {
        for (std::size_t at = 1; at <= text.size(); ++at)
            ends.push_back(at);
        return ends;
    }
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
