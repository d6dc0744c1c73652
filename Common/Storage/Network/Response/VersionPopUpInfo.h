#pragma once

#include "Common/Tools/JsonCodable.h"

#include <optional>
#include <string>
#include <tuple>

// Texts of a pop-up that announces a configured feature. Member names mix cases as the service writes them.
struct VersionPopUpInfo {
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> btnText;
    std::optional<std::string> introLink;
    std::optional<std::string> imgeUrl;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("title", &VersionPopUpInfo::title),
                          json::field("description", &VersionPopUpInfo::description),
                          json::field("btn_text", &VersionPopUpInfo::btnText),
                          json::field("intro_link", &VersionPopUpInfo::introLink),
                          json::field("img_url", &VersionPopUpInfo::imgeUrl)};
    }
};
