#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferModel.h"
#include "Proto/VexoPb.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class LocalPlaces;

// The rows of the two file tables, made from a listing entry of the peer or an item on this computer.
class FileTransferRows final {
public:
    FileTransferRows() = delete;

    // A day as the tables show it ("2024年03月01日"), in the local time zone.
    [[nodiscard]] static std::string dateText(double secondsSince1970);
    [[nodiscard]] static FileTransferModel remote(const VexoPb_FileEntry& entry);
    // The rows of a listing: from its compressed dir_data when the peer compresses listings, else from its entries;
    // a dir_data that does not inflate or decode gives no rows.
    [[nodiscard]] static std::vector<FileTransferModel> remoteListing(const VexoPb_FileDirectory& listing,
                                                                      bool compressed);
    // Nothing when the item's own details cannot be read.
    [[nodiscard]] static std::optional<FileTransferModel> local(const std::filesystem::path& path,
                                                                const LocalPlaces* places);
    // The visible items of a folder; nothing when the folder or one of its items cannot be read.
    [[nodiscard]] static std::optional<std::vector<FileTransferModel>> localFolder(const std::filesystem::path& folder,
                                                                                   const LocalPlaces* places);
    // The peer's path as the URL a download task names it by (percent-encoded like a URL query).
    [[nodiscard]] static std::string remoteURL(const std::string& path);
};
