/*
 * Works out the address, path and headers of the two service requests. Uploads take their address
 * and credentials from the project configuration, while the configuration request uses the API
 * host and the application key, so it works before any project configuration exists.
 */
#include "Pindle/Core/PindleRequestAPI.h"

#include "Pindle/Base/PindleAppConfig.h"
#include "Pindle/Base/ProjectConfig.h"
#include "Pindle/Core/Pindle.h"

#include <cctype>

namespace Pindle {

std::optional<std::string> parsedURL(const std::string& text) {
    size_t schemeEnd = 0;
    if (text.starts_with("https://"))
        schemeEnd = 8;
    else if (text.starts_with("http://"))
        schemeEnd = 7;
    else
        return std::nullopt;
    const size_t hostEnd = text.find_first_of("/?#", schemeEnd);
    if ((hostEnd == std::string::npos ? text.size() : hostEnd) == schemeEnd)
        return std::nullopt;
    // The cast is needed because std::iscntrl is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    for (char c : text)
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ')
            return std::nullopt;
    return text;
}

std::string PindleRequestAPI::baseURL() const {
    std::optional<std::string> url;
    if (kind == Kind::pindleURL) {
        if (auto project = Pindle::projectConfig())
            url = parsedURL(project->vantor_url);
    } else {
        url = parsedURL(Pindle::appConfig()->apiHost());
    }
    return url.value_or(PindleAppConfig::kPlaceholderURL);
}

std::string PindleRequestAPI::path() const {
    return kind == Kind::getConfigURL ? "/sdk/project_config" : "";
}

std::map<std::string, std::string> PindleRequestAPI::headers() const {
    if (kind == Kind::getConfigURL)
        return {{"X-Auth-Token", payload}};
    std::map<std::string, std::string> headers{{"X-Content-Type", "application/list"}};
    // Without a project configuration the upload carries only the content type header.
    if (auto project = Pindle::projectConfig()) {
        headers["X-Auth-User"] = project->vantor_auth_user;
        headers["X-Auth-Token"] = project->vantor_auth_token;
    }
    return headers;
}

} // namespace Pindle
