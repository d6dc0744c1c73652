#pragma once

#include "Common/Tools/JsonCodable.h"

#include <optional>
#include <string>
#include <tuple>

// Texts of a pop-up that announces a configured feature.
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

// One configuration object of the service: a switch with optional pop-up texts.
struct BaseConfigure {
    bool enable = false;
    std::optional<VersionPopUpInfo> popUpInfo;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("enable", &BaseConfigure::enable),
                          json::field("popUpInfo", &BaseConfigure::popUpInfo)};
    }
};

// The file-transfer switch; coded exactly as BaseConfigure.
struct FileTransferRes : BaseConfigure {};

// The data of the configuration reply: one object per configuration asked for.
struct ConfiguresResponse {
    std::optional<FileTransferRes> fileTransferRes;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("mac_filetransfer_prd", &ConfiguresResponse::fileTransferRes)};
    }
};
