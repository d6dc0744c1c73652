#include "Pindle/Base/Util.h"

#include "Pindle/Base/PindleLog.h"

#include <memory>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace Pindle {

namespace {

// The user-perceived characters of a UTF-8 text.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> result;
    if (text.empty())
        return result;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), utext_close);
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status),
                                                                  ubrk_close);
    if (U_SUCCESS(status))
        ubrk_setUText(breaks.get(), utext.get(), &status);
    if (U_FAILURE(status)) {
        for (size_t i = 0; i < text.size(); ++i)
            result.push_back(text.substr(i, 1));
        return result;
    }
    int32_t start = ubrk_first(breaks.get());
    for (int32_t end = ubrk_next(breaks.get()); end != UBRK_DONE; end = ubrk_next(breaks.get())) {
        result.push_back(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
        start = end;
    }
    return result;
}

bool startsWithASCIILetter(std::string_view character) {
    return character.size() == 1 && isASCIILetter(static_cast<unsigned char>(character[0]));
}

// Letters and marks of any script, or one of 0-9 and "_".
bool isAllowedCharacter(std::string_view character) {
    if (character.size() == 1 && ((character[0] >= '0' && character[0] <= '9') || character[0] == '_'))
        return true;
    int32_t at = 0;
    const auto length = static_cast<int32_t>(character.size());
    while (at < length) {
        UChar32 scalar = 0;
        U8_NEXT(reinterpret_cast<const uint8_t*>(character.data()), at, length, scalar);
        if (scalar < 0 || (U_GET_GC_MASK(scalar) & (U_GC_L_MASK | U_GC_M_MASK)) == 0)
            return false;
    }
    return true;
}

bool warn(std::string_view text, std::source_location where = std::source_location::current()) {
    pindleLog(text, where);
    return false;
}

} // namespace

bool isASCIILetter(int value) {
    return (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z');
}

bool Util::isValidEventName(std::string_view name) {
    const auto where = std::source_location::current();
    if (name.empty())
        return warn("[Valid Check][Event Name] Warning! event name must not be empty!", where);
    const auto chars = characters(name);
    if (!startsWithASCIILetter(chars.front()))
        return warn("[Valid Check][Event Name] Warning! event name first char must be \"A-Za-z\"!", where);
    for (auto character : chars) {
        if (!isAllowedCharacter(character))
            return warn("[Valid Check][Event Name] Warning! event name must only contains \"A-Za-z\" and \"0-9_\"!",
                        where);
    }
    if (name.starts_with("morvith_"))
        return warn("[Valid Check][Event Name] Warning! event name must not starts with \"morvith_\"", where);
    if (chars.size() > 100)
        return warn("[Valid Check][Event Name] Warning! event name must be less then 100 chars!", where);
    return true;
}

bool Util::isValidEventParamKeys(const std::vector<std::string>& keys) {
    const auto where = std::source_location::current();
    for (const auto& key : keys) {
        if (key == "__properties")
            return true;
        if (key.empty())
            return warn("[Valid Check][Event Params Key] Warning! event params key must not be empty!", where);
        const auto chars = characters(key);
        if (!startsWithASCIILetter(chars.front()))
            return warn("[Valid Check][Event Params Key] Warning! event params first char must be \"A-Za-z\"!", where);
        for (auto character : chars) {
            if (!isAllowedCharacter(character))
                return warn(
                    "[Valid Check][Event Params Key] Warning! event params must only contains \"A-Za-z\" and \"0-9_\"!",
                    where);
        }
        if (chars.size() > 128)
            return warn("[Valid Check][Event Params Key] Warning! event params must be less then 128 chars!", where);
    }
    return true;
}

} // namespace Pindle
