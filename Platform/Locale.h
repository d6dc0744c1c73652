#pragma once

#include <optional>
#include <string>
#include <string_view>

// The user's locale as the system states it: language and region codes, each possibly absent.
struct Locale {
    std::optional<std::string> languageCode;
    std::optional<std::string> regionCode;

    // From the POSIX locale settings (LC_ALL, then LC_MESSAGES, then LANG), unless tests installed another.
    [[nodiscard]] static Locale current();
    // Tests pin the locale here; nothing goes back to the system's.
    static void setCurrentForTesting(std::optional<Locale> locale);

    // "en_US.UTF-8@euro" gives en and US; "C", "POSIX" and the empty name give neither.
    [[nodiscard]] static Locale fromPOSIXName(std::string_view name);

    friend bool operator==(const Locale&, const Locale&) = default;
};
