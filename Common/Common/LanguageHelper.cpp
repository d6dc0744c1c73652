#include "Common/Common/LanguageHelper.h"

#include "Platform/Bundle.h"
#include "Platform/Preferences.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

LanguageHelper& LanguageHelper::shared() {
    static LanguageHelper helper;
    return helper;
}

void LanguageHelper::setLanguage(LanguageType type) {
    const auto preferences = Preferences::standard();
    if (type == LanguageType::simplifiedChinese)
        preferences->set(kPreferredLanguagesKey, PreferenceValue::Array{"zh-Hans"});
    else if (type == LanguageType::english)
        preferences->set(kPreferredLanguagesKey, PreferenceValue::Array{"en"});

    const auto bundle = Bundle::main();
    std::optional<fs::path> folder;
    if (auto languages = preferences->stringArray(kPreferredLanguagesKey); languages && !languages->empty()) {
        if (auto path = bundle->pathForResource(languages->front(), "lproj")) {
            std::error_code error;
            if (fs::is_directory(*path, error))
                folder = std::move(*path);
        }
    }
    bundle->setLanguageBundle(std::move(folder));

    std::function<void(std::string_view)> writer;
    {
        std::lock_guard lock(mutex_);
        writer = writer_;
    }
    if (writer)
        writer(rawValue(type));
}

void LanguageHelper::setSelectedLanguageWriter(std::function<void(std::string_view)> writer) {
    std::lock_guard lock(mutex_);
    writer_ = std::move(writer);
}
