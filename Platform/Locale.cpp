/*
 * Derives language and region from POSIX locale names. A pinned locale wins; otherwise current
 * hands the first non-empty environment variable to fromPOSIXName.
 */
#include "Platform/Locale.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex gLocaleMutex;
std::optional<Locale> gPinned;

bool isLetters(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

// de_CH.UTF-8 is cut to de_CH and gives de and CH. A part that does not qualify leaves its own
// field unset without affecting the other.
Locale Locale::fromPOSIXName(std::string_view name) {
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    Locale locale;
    // Tested after the cut, so C.UTF-8 counts as C too.
    if (name.empty() || name == "C" || name == "POSIX")
        return locale;
    const size_t separator = name.find('_');
    std::string_view language = name.substr(0, separator);
    if (isLetters(language)) {
        std::string code;
        for (char c : language)
            code += char(std::tolower(static_cast<unsigned char>(c)));
        locale.languageCode = code;
    }
    if (separator != std::string_view::npos) {
        std::string_view region = name.substr(separator + 1);
        // Numeric regions such as the 419 of es_419 pass by their first digit.
        if (isLetters(region) || (!region.empty() && std::isdigit(static_cast<unsigned char>(region[0])))) {
            std::string code;
            for (char c : region)
                code += char(std::toupper(static_cast<unsigned char>(c)));
            locale.regionCode = code;
        }
    }
    return locale;
}

Locale Locale::current() {
    {
        std::lock_guard lock(gLocaleMutex);
        if (gPinned)
            return *gPinned;
    }
    // The order matters: LC_ALL overrides the others. With LC_ALL=C the result is empty and LANG
    // is not consulted.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return fromPOSIXName(value);
    }
    return {};
}

void Locale::setCurrentForTesting(std::optional<Locale> locale) {
    std::lock_guard lock(gLocaleMutex);
    gPinned = std::move(locale);
}
