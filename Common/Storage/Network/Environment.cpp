#include "Common/Storage/Network/Environment.h"

#include "BuildSettings.h"

#include <cstdlib>

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

// The override names a whole address; anything but https is not taken.
std::optional<std::string> overrideURL() {
    auto url = variable("VELKOR_SERVICE_URL");
    if (!url || !url->starts_with("https://"))
        return std::nullopt;
    while (url->size() > 8 && url->back() == '/')
        url->pop_back();
    return url;
}

} // namespace

const std::string& Environment::baseURL() {
    static const std::string url = overrideURL().value_or(BuildSettings::kServiceBaseURL);
    return url;
}

const std::string& Environment::ipv4BaseURL() {
    static const std::string url = overrideURL().value_or(BuildSettings::kServiceIPv4URL);
    return url;
}

const std::string& Environment::oauthIssuer() {
    static const std::string url = [] {
        auto service = overrideURL();
        return service ? *service + "/oauth" : std::string(BuildSettings::kOAuthIssuer);
    }();
    return url;
}

const std::string& Environment::webSiteURL() {
    static const std::string url = overrideURL().value_or(BuildSettings::kWebsiteURL);
    return url;
}

const std::string& Environment::webSiteHost() {
    static const std::string host = BuildSettings::kWebsiteHost;
    return host;
}

const std::string& Environment::oauthClientID() {
    static const std::string id = BuildSettings::kOAuthClientID;
    return id;
}

const std::optional<std::string>& Environment::extraCAFile() {
    static const std::optional<std::string> file = variable("VELKOR_CA_FILE");
    return file;
}

const std::string& Environment::requestSigningKey() {
    static const std::string key = BuildSettings::kRequestSigningKey;
    return key;
}

const std::string& Environment::messageCenterURL() {
    static const std::string url =
        overrideURL().value_or(BuildSettings::kMessageCenterHost) + std::string("/message-center");
    return url;
}
