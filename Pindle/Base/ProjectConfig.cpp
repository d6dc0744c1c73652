#include "Pindle/Base/ProjectConfig.h"

#include "Common/Tools/JsonNode.h"

namespace Pindle {

std::optional<ProjectConfig> ProjectConfig::fromJSON(std::string_view text) {
    auto document = json::Document::parse(text);
    if (!document.ok() || !document->root().isObject())
        return std::nullopt;
    const json::Node root = document->root();
    ProjectConfig config;
    const std::pair<const char*, std::string*> texts[] = {
        {"project_name", &config.project_name},
        {"project_secret", &config.project_secret},
        {"vantor_auth_user", &config.vantor_auth_user},
        {"vantor_auth_token", &config.vantor_auth_token},
        {"vantor_url", &config.vantor_url},
    };
    for (const auto& [key, field] : texts) {
        auto member = root.member(key);
        auto value = member ? member->stringValue() : std::nullopt;
        if (!value)
            return std::nullopt;
        *field = std::string(*value);
    }
    auto interval = root.member("session_continue_interval");
    auto seconds = interval ? interval->int64Value() : std::nullopt;
    if (!seconds)
        return std::nullopt;
    config.session_continue_interval = *seconds;
    return config;
}

} // namespace Pindle
