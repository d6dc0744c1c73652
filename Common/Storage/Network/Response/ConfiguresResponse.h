#pragma once

#include "Common/Storage/Network/Response/FileTransferRes.h"
#include "Common/Tools/JsonCodable.h"

#include <optional>
#include <tuple>

// The configurations the client asked for, one member per configuration name; only file transfer is modelled.
struct ConfiguresResponse {
    std::optional<FileTransferRes> fileTransferRes;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("mac_filetransfer_prd", &ConfiguresResponse::fileTransferRes)};
    }
};
