#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Pindle {

// The project configuration the service returns for an application key.
struct ProjectConfig {
    std::string project_name;
    std::string project_secret;
    std::string vantor_auth_user;
    std::string vantor_auth_token;
    std::string vantor_url;
    // Seconds.
    std::int64_t session_continue_interval = 30;

    // From a JSON object holding all six members: texts as strings, the interval as a whole number. Other members
    // are ignored; anything else gives nothing.
    [[nodiscard]] static std::optional<ProjectConfig> fromJSON(std::string_view text);

    friend bool operator==(const ProjectConfig&, const ProjectConfig&) = default;
};

} // namespace Pindle
