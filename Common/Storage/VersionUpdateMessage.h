#pragma once

#include "Common/Tools/JsonCodable.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

// One page of the what's-new sheet; only pages with enable true are shown.
struct VersionUpdateMessagePopUpInfo {
    std::optional<bool> enable;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> btnText;
    std::optional<std::string> introLink;
    std::optional<std::string> imgeUrl;

    friend bool operator==(const VersionUpdateMessagePopUpInfo&, const VersionUpdateMessagePopUpInfo&) = default;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("enable", &VersionUpdateMessagePopUpInfo::enable),
                          json::field("title", &VersionUpdateMessagePopUpInfo::title),
                          json::field("description", &VersionUpdateMessagePopUpInfo::description),
                          json::field("btn_text", &VersionUpdateMessagePopUpInfo::btnText),
                          json::field("intro_link", &VersionUpdateMessagePopUpInfo::introLink),
                          json::field("img_url", &VersionUpdateMessagePopUpInfo::imgeUrl)};
    }
};

// The data of the what's-new reply.
struct VersionUpdateMessage {
    std::optional<std::vector<VersionUpdateMessagePopUpInfo>> popUps;

    static constexpr auto jsonFields() { return std::tuple{json::field("popups", &VersionUpdateMessage::popUps)}; }
};
