#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The release the service tells this build to replace itself with.
struct CheckUpdateResponse {
    std::string url;
    std::string md5;
    std::string versionName;
    std::int64_t versionCode = 0;
    std::optional<std::vector<std::string>> changeLogs;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("url", &CheckUpdateResponse::url), json::field("md5", &CheckUpdateResponse::md5),
                          json::field("version_name", &CheckUpdateResponse::versionName),
                          json::field("version_code", &CheckUpdateResponse::versionCode),
                          json::field("change_logs", &CheckUpdateResponse::changeLogs)};
    }
};
