#include "Module/Home/View/RemoteHelp/RemoteHelpNumberRules.h"

#include <algorithm>

namespace {

constexpr std::size_t kDigitLimit = 12;

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string RemoteHelpNumberRules::withoutBlanks(std::string_view text) {
    std::string stripped;
    std::copy_if(text.begin(), text.end(), std::back_inserter(stripped), [](char c) { return c != ' '; });
    return stripped;
}

PhoneNumberRules::Answer RemoteHelpNumberRules::isPartialStringValid(std::string_view proposed) const {
    const std::string digits = withoutBlanks(proposed);
    // Digits only: a sign would read as a number too, but no code has one.
    if (!allDigits(digits) || digits.size() >= kDigitLimit)
        return {};
    if (maxLength_ > 0 && digits.size() > maxLength_)
        return {};
    return {false, format(proposed)};
}

std::string RemoteHelpNumberRules::format(std::string_view text) {
    if (!text.empty() && text.back() == ' ') {
        // A deletion that leaves a group's blank at the end drops it.
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
        return std::string(text);
    }
    const std::string digits = withoutBlanks(text);
    if (digits.size() <= 3 || digits.size() % 3 != 1)
        return std::string(text);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); i += 3) {
        if (i > 0)
            grouped += ' ';
        grouped += digits.substr(i, 3);
    }
    return grouped;
}
