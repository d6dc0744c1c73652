#pragma once

#include "Common/Common/LanguageType.h"

#include <functional>
#include <mutex>
#include <string_view>

// The interface language of the program, whatever the system's: the chosen language's resource folder
// ("<code>.lproj") is attached to the main bundle, and localized texts are looked up there first.
class LanguageHelper final {
public:
    static constexpr std::string_view kPreferredLanguagesKey = "AppleLanguages";

    [[nodiscard]] static LanguageHelper& shared();

    // Records the choice in the preferred-languages list (notSet leaves the list alone), attaches the folder of
    // the list's first language (or none, when the application has no such folder) and hands the choice's raw
    // text to the selected-language writer.
    void setLanguage(LanguageType type);

    // Where the choice is kept: the signed-in user record's selected language.
    void setSelectedLanguageWriter(std::function<void(std::string_view)> writer);

private:
    LanguageHelper() = default;

    std::mutex mutex_;
    std::function<void(std::string_view)> writer_;
};
