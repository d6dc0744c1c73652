#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the feedback library describes this client to the service and the portal. Each value is worked out once,
// on first use; only the preferred language can be replaced later.
namespace Quillet::FeedbackClientInfo {

// The machine hardware name (uname's machine field).
[[nodiscard]] const std::string& product();
// "macOS": the platform name the feedback service knows this client by.
[[nodiscard]] std::string_view systemType();
[[nodiscard]] const std::string& systemVersion();
// Pixels of the main screen, "<width>x<height>", or "0x0".
[[nodiscard]] const std::string& screenSize();
[[nodiscard]] const std::vector<std::string>& supportedLanguages();
// From the first entry of "AppleLanguages" in the standard preferences, matched against supportedLanguages().
[[nodiscard]] std::string preferLang();
void setPreferLang(std::string language);
// "Product", "System-Type", "System-Version", "App-Version-Code", "Screen-Size", "Fb-Extra-Info-SDK-Version".
[[nodiscard]] const std::map<std::string, std::string>& commonHeaders();
// The application's version name, or "unknown".
[[nodiscard]] std::string appVersion();

// The language the portal offers for a user's language, or "en-US".
[[nodiscard]] std::string matchLanguage(const std::optional<std::vector<std::string>>& preferred);

// The main screen in points and its scale; the program tells it before the first use of screenSize().
struct Screen {
    double width = 0;
    double height = 0;
    double scale = 1;
};
void setMainScreen(std::optional<Screen> screen);

// Forgets every value worked out so far.
void resetForTesting();

inline constexpr const char* kSDKVersion = "2.9.0";

} // namespace Quillet::FeedbackClientInfo
