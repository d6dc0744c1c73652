#include "Module/Login/National/View/Login/PhoneNumberRules.h"

#include <algorithm>

namespace {

std::string withoutBlanks(std::string_view text) {
    std::string stripped;
    std::copy_if(text.begin(), text.end(), std::back_inserter(stripped), [](char c) { return c != ' '; });
    return stripped;
}

std::string trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

bool PhoneNumberRules::readsAsInteger(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

PhoneNumberRules::Answer PhoneNumberRules::isPartialStringValid(std::string_view proposed) const {
    const std::string digits = withoutBlanks(proposed);
    if (digits.size() > kMaxDigits)
        return {};
    if (!digits.empty() && !readsAsInteger(digits))
        return {};
    return {false, groupedPhoneNumber(proposed)};
}

std::string PhoneNumberRules::groupedPhoneNumber(std::string_view text) const {
    const std::string digits = withoutBlanks(text);
    if (!text.empty() && text.back() == ' ')
        return trimmed(text);
    if (digits.size() == 4 && text.size() == 4)
        return std::string(text.substr(0, 3)) + " " + std::string(text.substr(3, 1));
    if (digits.size() == 8 && text.size() == 9)
        return std::string(text.substr(0, 8)) + " " + std::string(text.substr(8, 1));
    return std::string(text);
}
