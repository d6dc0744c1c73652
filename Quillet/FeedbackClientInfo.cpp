#include "Quillet/FeedbackClientInfo.h"

#include "Common/Common/AppInfo.h"
#include "Common/Common/DeviceInfo.h"
#include "Platform/Preferences.h"

#include <memory>
#include <mutex>
#include <sys/utsname.h>

namespace Quillet::FeedbackClientInfo {

namespace {

struct Values {
    std::once_flag once;
    std::string product;
    std::string systemVersion;
    std::string screenSize;
    std::map<std::string, std::string> commonHeaders;
};

std::mutex gMutex;
std::unique_ptr<Values> gValues = std::make_unique<Values>();
std::optional<std::string> gPreferLang;
std::optional<Screen> gScreen;

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

Values& values() {
    Values* current;
    {
        std::lock_guard lock(gMutex);
        current = gValues.get();
    }
    std::call_once(current->once, [current] {
        struct utsname name {};
        if (uname(&name) == 0)
            current->product = std::string(name.machine);
        // The system's version as the rest of the program sends it, not the kernel's.
        current->systemVersion = DeviceInfo::localSystemVersion();
        std::optional<Screen> screen;
        {
            std::lock_guard lock(gMutex);
            screen = gScreen;
        }
        current->screenSize = "0x0";
        if (screen) {
            const auto width = static_cast<long long>(screen->width * screen->scale);
            const auto height = static_cast<long long>(screen->height * screen->scale);
            current->screenSize = std::to_string(width) + "x" + std::to_string(height);
        }
        current->commonHeaders = {
            {"Product", current->product},
            {"System-Type", std::string(systemType())},
            {"System-Version", current->systemVersion},
            {"App-Version-Code", appVersion()},
            {"Screen-Size", current->screenSize},
            {"Fb-Extra-Info-SDK-Version", kSDKVersion},
        };
    });
    return *current;
}

} // namespace

const std::string& product() {
    return values().product;
}

std::string_view systemType() {
    return "macOS";
}

const std::string& systemVersion() {
    return values().systemVersion;
}

const std::string& screenSize() {
    return values().screenSize;
}

const std::vector<std::string>& supportedLanguages() {
    static const std::vector<std::string> languages = {"zh-CN", "ja-JP", "en-US", "th-TH", "ar-BH", "zh-Hant", "ko",
                                                       "id",    "de",    "fr",    "ru",    "vi",    "ms",      "it",
                                                       "es",    "pt-BR", "da",    "nl",    "sv"};
    return languages;
}

std::string matchLanguage(const std::optional<std::vector<std::string>>& preferred) {
    if (!preferred || preferred->empty())
        return "en-US";
    const std::string& language = preferred->front();
    const auto userParts = split(language, '-');
    const auto& supported = supportedLanguages();
    for (auto it = supported.rbegin(); it != supported.rend(); ++it) {
        if (language.starts_with(*it))
            return *it;
        const auto parts = split(*it, '-');
        if (parts.front() == userParts.front() && parts.back() == userParts.back())
            return *it;
    }
    return "en-US";
}

std::string preferLang() {
    std::lock_guard lock(gMutex);
    if (!gPreferLang)
        gPreferLang = matchLanguage(Preferences::standard()->stringArray("AppleLanguages"));
    return *gPreferLang;
}

void setPreferLang(std::string language) {
    std::lock_guard lock(gMutex);
    gPreferLang = std::move(language);
}

const std::map<std::string, std::string>& commonHeaders() {
    return values().commonHeaders;
}

std::string appVersion() {
    return AppInfo::versionName();
}

void setMainScreen(std::optional<Screen> screen) {
    std::lock_guard lock(gMutex);
    gScreen = screen;
}

void resetForTesting() {
    std::lock_guard lock(gMutex);
    gValues = std::make_unique<Values>();
    gPreferLang.reset();
}

} // namespace Quillet::FeedbackClientInfo
